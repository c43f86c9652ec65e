#pragma once

class CAttributesEdit;
class CCorvelMarqueeApp;
class CProjectUndo;
class QWidget;

// Hands the sheet's attributes and tags back to the project, as one step of
// undo when given. While editing on-line the attributes are also saved into
// the main file and written to the marquee. false when the on-line save or
// write failed (the project keeps the new attributes, marked changed).
bool CommitProjectAttributes(CCorvelMarqueeApp& app, const CAttributesEdit& edit, QWidget* parent,
                             CProjectUndo* undo = nullptr);

// Where the tag database goes in an on-line write of the attributes. The
// marquee never holds attributes that name a tag it lacks: tags added with
// the attributes go before them, and tags left out again go after the
// attributes that named them.
enum class TagsWithAttributes { None, Before, After };

// Saves the project's attributes into the main file and writes them (and
// the tags) to the marquee; false when any of it failed.
bool WriteAttributesOnline(CCorvelMarqueeApp& app, TagsWithAttributes tags, QWidget* parent);
