#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class CBZMsgList;
class CProjectAttributes;
class CTagChoiceModel;
class CTagDatabase;
class QStandardItemModel;
namespace Ui {
class CTagCrossReferenceDlg;
}

// Where a tag is used: the messages, then the project settings by their
// system-tag labels, numbered in a "Sl No" column.
class CTagCrossReferenceDlg final : public QDialog {
    Q_OBJECT
public:
    CTagCrossReferenceDlg(const CTagDatabase& tags, const CBZMsgList& messages, const CBZMsgList& powerUpMessages,
                          const CProjectAttributes* attributes, QWidget* parent = nullptr);
    ~CTagCrossReferenceDlg() override;

    void SelectTag(std::uint32_t index);
    // The lines shown now.
    QStringList Lines() const;

private:
    void Fill();

    std::unique_ptr<Ui::CTagCrossReferenceDlg> m_ui;
    const CTagDatabase& m_tags;
    const CBZMsgList& m_messages;
    const CBZMsgList& m_powerUpMessages;
    const CProjectAttributes* m_attributes;
    std::unique_ptr<CTagChoiceModel> m_tagModel;
    std::unique_ptr<QStandardItemModel> m_lines;
};
