/*
 * Previews and performs a message paste. Two tables read the same CMessagePaste: one lists the
 * clipboard with the new numbers, the other shows the conversion, and both follow the start number
 * as it is typed. accept hands the start text and overwrite mode to the paste and records which
 * numbers it may write and what the target held there. It then applies the paste to the target
 * list; a refused paste keeps the dialog open.
 */
#include "ui/messages/dlgmsgpaste.h"

#include <QHeaderView>

#include "messages/bzmsglist.h"
#include "ui/messages/msgpastemodel.h"
#include "ui_dlgmsgpaste.h"

namespace {

void SetUpList(QTableView* view, QAbstractItemModel* model)
{
    view->setModel(model);
    view->verticalHeader()->hide();
    // Rows are one line high: a clipboard of 65000 messages is never measured.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows are the font height plus 6 pixels, for example 19 pixels for a 13-pixel font.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);
    // Every column but the last is sized to its header hint plus 8 pixels; the last stretches to
    // fill the view.
    for (int column = 0; column + 1 < model->columnCount(); ++column)
        view->setColumnWidth(column, view->horizontalHeader()->sectionSizeHint(column) + 8);
}

}  // namespace

CDlgMsgPaste::CDlgMsgPaste(const CBZMsgList& clipboard, CBZMsgList& target, bool powerUp, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CDlgMsgPaste>()),
      m_paste(clipboard, powerUp),
      m_target(target),
      m_clipboardModel(new CMsgPasteModel(m_paste, clipboard, CMsgPasteModel::View::Clipboard, this)),
      m_conversionModel(new CMsgPasteModel(m_paste, clipboard, CMsgPasteModel::View::Conversion, this))
{
    m_ui->setupUi(this);
    SetUpList(m_ui->clipboardList, m_clipboardModel);
    SetUpList(m_ui->conversionList, m_conversionModel);
    connect(m_ui->startEdit, &QLineEdit::textChanged, this, &CDlgMsgPaste::OnStartTextChanged);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CDlgMsgPaste::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CDlgMsgPaste::reject);
    m_ui->startEdit->setFocus();
}

CDlgMsgPaste::~CDlgMsgPaste() = default;

QLineEdit* CDlgMsgPaste::StartEdit() const
{
    return m_ui->startEdit;
}

QTableView* CDlgMsgPaste::ClipboardList() const
{
    return m_ui->clipboardList;
}

QTableView* CDlgMsgPaste::ConversionList() const
{
    return m_ui->conversionList;
}

void CDlgMsgPaste::SetOverwriteMode(PasteOverwriteMode mode)
{
    switch (mode) {
    case PasteOverwriteMode::Confirm:
        m_ui->confirmRadio->setChecked(true);
        break;
    case PasteOverwriteMode::Always:
        m_ui->alwaysRadio->setChecked(true);
        break;
    case PasteOverwriteMode::Never:
        m_ui->neverRadio->setChecked(true);
        break;
    }
}

PasteOverwriteMode CDlgMsgPaste::ChosenMode() const
{
    if (m_ui->alwaysRadio->isChecked())
        return PasteOverwriteMode::Always;
    if (m_ui->neverRadio->isChecked())
        return PasteOverwriteMode::Never;
    return PasteOverwriteMode::Confirm;
}

void CDlgMsgPaste::OnStartTextChanged(const QString& text)
{
    m_paste.SetStartText(text);
    // The first list's rows stay; only their new numbers change.
    if (m_clipboardModel->rowCount() > 0)
        emit m_clipboardModel->dataChanged(m_clipboardModel->index(0, 1),
                                           m_clipboardModel->index(m_clipboardModel->rowCount() - 1, 1));
    // Unlike the first list, the conversion list is refreshed as a whole.
    m_conversionModel->Refresh();
}

void CDlgMsgPaste::accept()
{
    // The start text is set again so the paste uses exactly what the edit holds, even if no change
    // signal preceded OK.
    m_paste.SetStartText(m_ui->startEdit->text());
    m_paste.SetOverwriteMode(ChosenMode());
    m_touched.clear();
    // Only selected entries whose new number lies in 0..65535 are recorded; for example a new
    // number of 65536 or -1 is left out.
    for (const PasteEntry& entry : m_paste.Entries())
        if (entry.selected && entry.newNumber >= 0 && entry.newNumber <= 0xFFFF)
            m_touched.push_back(std::uint16_t(entry.newNumber));
    // The snapshot is taken before Apply, so it holds the target's messages as they were before
    // the paste.
    m_before = m_target.CopyByNumbers(m_touched);
    // On a refusal the focus returns to the start number, selected, while m_touched and m_before
    // keep this attempt's values.
    if (!m_paste.Apply(m_target, &m_outcome)) {
        m_ui->startEdit->setFocus();
        m_ui->startEdit->selectAll();
        return;
    }
    QDialog::accept();
}
