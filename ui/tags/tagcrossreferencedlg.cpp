/*
 * Lists where the tag chosen in a combo of all tags is used, one numbered row per line from
 * TagCrossReference. Fill rebuilds the table from scratch whenever the combo's current index
 * changes and when SelectTag is called; Lines reads the text column back. The database, message
 * lists and attributes are held by reference or pointer and must outlive the dialog.
 */
#include "ui/tags/tagcrossreferencedlg.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "tags/tagdatabase.h"
#include "tags/tagusage.h"
#include "ui/messages/tagchoicemodel.h"
#include "ui_tagcrossreferencedlg.h"

CTagCrossReferenceDlg::CTagCrossReferenceDlg(const CTagDatabase& tags, const CBZMsgList& messages,
                                             const CBZMsgList& powerUpMessages, const CProjectAttributes* attributes,
                                             QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CTagCrossReferenceDlg>()),
      m_tags(tags),
      m_messages(messages),
      m_powerUpMessages(powerUpMessages),
      m_attributes(attributes),
      m_tagModel(std::make_unique<CTagChoiceModel>(tags, [](const CTagList&) { return true; })),
      m_lines(std::make_unique<QStandardItemModel>(0, 2))
{
    m_ui->setupUi(this);
    m_lines->setHorizontalHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Messages")});
    m_ui->referenceTable->setModel(m_lines.get());
    m_ui->referenceTable->verticalHeader()->hide();
    m_ui->referenceTable->horizontalHeader()->setStretchLastSection(true);
    m_ui->referenceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->tagCombo->setModel(m_tagModel.get());
    connect(m_ui->tagCombo, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
    Fill();
}

CTagCrossReferenceDlg::~CTagCrossReferenceDlg() = default;

void CTagCrossReferenceDlg::SelectTag(std::uint32_t index)
{
    // currentIndexChanged already refills when the row changes; the explicit Fill covers a row
    // that stays the same.
    m_ui->tagCombo->setCurrentIndex(m_tagModel->RowOfIndex(index));
    Fill();
}

void CTagCrossReferenceDlg::Fill()
{
    // Rows are cleared first, so a combo with no current item leaves an empty table.
    m_lines->removeRows(0, m_lines->rowCount());
    const int row = m_ui->tagCombo->currentIndex();
    if (row < 0)
        return;
    const QStringList lines =
        TagCrossReference(m_tagModel->IndexAt(row), m_messages, m_powerUpMessages, m_attributes);
    for (int i = 0; i < lines.size(); ++i) {
        // Numbering starts at 1, right-aligned.
        auto* number = new QStandardItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines->appendRow({number, new QStandardItem(lines[i])});
    }
    // Only the number column is sized; the message column stretches to the rest.
    m_ui->referenceTable->resizeColumnToContents(0);
}

QStringList CTagCrossReferenceDlg::Lines() const
{
    QStringList lines;
    for (int row = 0; row < m_lines->rowCount(); ++row)
        lines.append(m_lines->item(row, 1)->text());
    return lines;
}
