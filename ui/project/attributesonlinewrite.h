#pragma once

class CAttributesEdit;
class CCorvelMarqueeApp;
class QWidget;

// Hands the sheet's attributes and tags back to the project. While editing
// on-line the attributes are also saved into the main file and written to
// the marquee. false when the on-line save or write failed (the project
// keeps the new attributes, marked changed).
bool CommitProjectAttributes(CCorvelMarqueeApp& app, const CAttributesEdit& edit, QWidget* parent);

// Writes the project's attributes to the connected marquee under a small
// progress window ("Writing project attributes to Marquee..."); failures are
// reported by the command layer.
bool WriteProjectAttributesOnline(CCorvelMarqueeApp& app, QWidget* parent);
