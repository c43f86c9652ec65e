#pragma once

#include <QWidget>
#include <memory>

#include "messages/bzmsg.h"
#include "tags/valuetypeutilities.h"

class QLineEdit;

class CCorvelMarqueeApp;
class CTagChoiceModel;
namespace Ui {
class CPageMsgAttributes;
}

// The message editor's attributes page: number, type, trigger tag and its
// condition and limits, log and print, destination, and the inactive text switches.
class CPageMsgAttributes final : public QWidget {
    Q_OBJECT
public:
    CPageMsgAttributes(CCorvelMarqueeApp& app, bool powerUp, QWidget* parent = nullptr);
    ~CPageMsgAttributes() override;

    // numberEditable: only a new message takes its number from the page.
    void Load(const CBZMsg& message, bool numberEditable);
    // The message with the page's fields; unreadable fields keep the message's values.
    CBZMsg Collect(const CBZMsg& base) const;
    // The first failure shows its message, takes the focus and returns false.
    bool Validate();
    // The number typed, none when empty or not a number.
    std::optional<int> TypedNumber() const;
    void FocusNumber();

    // Opens the "Add New Tag" dialog and selects the tag it made.
    void AddNewTag();
    // Reloads the tag list (after a tag was added) keeping the choice.
    void ReloadTags();
    void SelectTriggerTag(std::uint32_t tagIndex);

signals:
    // "Use Inactive Text" was switched on (true) or, after the question, off (false).
    void inactiveTextChanged(bool used);
    void matchFrameLineChanged(bool matched);

private:
    void OnTagChanged();
    void OnConditionChanged();
    void OnInactiveToggled(bool on);
    void ShowTypeFields();
    TAG_DATA_TYPE TriggerType() const;
    std::optional<ValueBytes> ReadLimit(const QLineEdit* edit) const;

    std::unique_ptr<Ui::CPageMsgAttributes> m_ui;
    CCorvelMarqueeApp& m_app;
    bool m_powerUp;
    bool m_network;
    CTagChoiceModel* m_tagModel;
    // The limits as loaded, kept while the tag's type does not change.
    std::array<std::uint8_t, 4> m_lowLimit{};
    std::array<std::uint8_t, 4> m_highLimit{};
    bool m_loading = false;
};
