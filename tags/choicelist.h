#pragma once

#include <QString>

// The little of a drop-down list that the value-type code fills and reads, so
// that the core never needs a widget. The editor wraps its combo boxes in it.
class CChoiceList {
public:
    virtual ~CChoiceList() = default;

    virtual void Clear() = 0;
    virtual void AddEntry(const QString& text, int data) = 0;
    virtual int Count() const = 0;
    virtual int EntryData(int index) const = 0;
    // -1 selects nothing.
    virtual void SelectEntry(int index) = 0;
    // The selected entry's text, or the typed text when nothing is selected.
    virtual QString CurrentText() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
};
