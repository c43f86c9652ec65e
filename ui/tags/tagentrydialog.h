#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

#include "tags/tagentrycheck.h"
#include "ui/tags/tageditcontext.h"

namespace Ui {
class CTagEntryDialog;
}

// Adds one tag to, or edits one tag of, the tag editor's copy of the
// database, by the entry checks of CTagEntryCheck. The PLC driver's own
// address controls sit inside the address box.
class CTagEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTagEntryDialog(TagEditContext context, QWidget* parent = nullptr);
    ~CTagEntryDialog() override;

    // An empty form for a new tag.
    void StartNewTag();
    // The form filled from the tag at position of the database.
    void StartEdit(int position);
    bool IsEditing() const { return m_position.has_value(); }

    // What the form holds now.
    TagEntryInput Input() const;
    // The form's values laid over the tag being edited, unchecked.
    CTagList PendingTag() const;
    // Whether the form differs from the tag it was filled from.
    bool HasChanges() const;

    // Runs the checks and puts the tag into the database; false, with the
    // focus on the field at fault, when refused. For an edit that changes the
    // data type of a tag that messages use, asks first.
    bool Commit();
    // Index of the tag last added or changed.
    std::uint32_t CommittedIndex() const { return m_committedIndex; }

    // For tests and the expression dialog's hand-over.
    void SetName(const QString& name);
    void SetTagType(std::int32_t type);
    void SetDataType(TAG_DATA_TYPE type);
    void SetNumberOfCharacters(int count);
    void SetInitialValue(bool on, const QString& text, bool retentive);
    void SetExpression(const QString& text, const QList<std::uint16_t>& operandWords, bool noWriteTag,
                       std::uint32_t writeTagIndex);
    void SetAddress(const QString& address);

    void accept() override;

protected:
    Ui::CTagEntryDialog& Form() { return *m_ui; }
    TagEditContext& Context() { return m_context; }
    std::optional<int> Position() const { return m_position; }
    void Fill(const CTagList& tag);

private:
    void ShowTagTypeControls();
    void ShowDataTypeControls();
    void AttachAddressControls(int plc);
    void FocusField(TagEntryField field);
    void DefineExpression();
    bool ConfirmDataTypeChange(const CTagList& before, const CTagList& after);
    std::int32_t ChosenTagType() const;
    TAG_DATA_TYPE ChosenDataType() const;

    std::unique_ptr<Ui::CTagEntryDialog> m_ui;
    TagEditContext m_context;
    std::optional<int> m_position;
    CTagList m_loaded;
    int m_addressPlc = 0;
    QString m_expressionText;
    QList<std::uint16_t> m_operandWords;
    bool m_noWriteTag = true;
    std::uint32_t m_writeTagIndex = 0;
    std::uint32_t m_committedIndex = 0;
};
