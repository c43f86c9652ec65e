/*
 * Dialog that picks one non-printable byte. The list is filled from NonPrintableCharacters, with
 * each byte kept in its item's user data. Selecting an item writes the byte into the value edit as
 * two upper-case hexadecimal digits. A double-click, a common character's button and OK all end in
 * accept, which parses the edit. The byte is stored only when it lies between 1 and 31 and is
 * storable; otherwise the dialog stays open.
 */
#include "ui/messages/nonasciichardlg.h"

#include <QRegularExpressionValidator>

#include "base/showmessage.h"
#include "messages/textbody.h"
#include "ui_nonasciichardlg.h"

CNonAsciiCharDlg::CNonAsciiCharDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CNonAsciiCharDlg>())
{
    m_ui->setupUi(this);
    for (const NonPrintableCharacter& character : NonPrintableCharacters()) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(QString::fromLatin1(character.token), QString::fromLatin1(character.name)),
            m_ui->characterList);
        // The byte kept here lets the selection handler show it without another table lookup.
        item->setData(Qt::UserRole, int(character.byte));
    }
    m_ui->valueEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), m_ui->valueEdit));
    connect(m_ui->characterList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_ui->valueEdit->setText(QStringLiteral("%1").arg(item->data(Qt::UserRole).toInt(), 2, 16, QLatin1Char('0')).toUpper());
    });
    connect(m_ui->characterList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // These buttons skip the list: Choose writes their byte and accepts at once.
    const std::pair<QPushButton*, std::uint8_t> common[] = {
        {m_ui->crButton, 13}, {m_ui->lfButton, 10}, {m_ui->tabButton, 9}, {m_ui->bellButton, 7}};
    for (const auto& entry : common) {
        const std::uint8_t byte = entry.second;
        connect(entry.first, &QPushButton::clicked, this, [this, byte] { Choose(byte); });
    }
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CNonAsciiCharDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CNonAsciiCharDlg::reject);
}

CNonAsciiCharDlg::~CNonAsciiCharDlg() = default;

void CNonAsciiCharDlg::SetValueText(const QString& text)
{
    m_ui->valueEdit->setText(text);
}

void CNonAsciiCharDlg::Choose(std::uint8_t byte)
{
    // For example, 13 becomes "0D". accept then checks it exactly like a typed value.
    SetValueText(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
    accept();
}

void CNonAsciiCharDlg::accept()
{
    bool ok = false;
    const int value = m_ui->valueEdit->text().trimmed().toInt(&ok, 16);
    // Byte 27 always starts a command, so it cannot be stored as a character.
    if (!ok || value < 1 || value > 31 || !IsStorableNonPrintable(std::uint8_t(value))) {
        ShowMessage(IDS_INVALID_NON_PRINTABLE_CHARACTER, MessageBoxType::IconError);
        // The dialog stays open with the bad value selected, ready to be typed over.
        m_ui->valueEdit->setFocus();
        m_ui->valueEdit->selectAll();
        return;
    }
    // m_character is set only here, so after a rejected dialog Character() still returns 0.
    m_character = std::uint8_t(value);
    QDialog::accept();
}
