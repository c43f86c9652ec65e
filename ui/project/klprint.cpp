/*
 * Builds the print dialog's form, reads it back into a PrintChoices and writes a PrintChoices into
 * it. SetChoices and each section or range toggle run UpdateEnabled, so a section's options are
 * live only while it is ticked. Print, Preview and Print to PDF all end in AcceptFor. AcceptFor
 * checks the choices against the message counts kept from construction, then stores the
 * destination and closes.
 */
#include "ui/project/klprint.h"

#include <QIntValidator>
#include <QPushButton>
#include <initializer_list>

#include "ui_klprint.h"

namespace {

// A field the user emptied reads as -1: outside every range.
int FieldValue(const QLineEdit& field)
{
    bool ok = false;
    const int value = field.text().toInt(&ok);
    return ok ? value : -1;
}

}  // namespace

CKLPrint::CKLPrint(int messageCount, int powerUpCount, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CKLPrint>()), m_messageCount(messageCount), m_powerUpCount(powerUpCount)
{
    m_ui->setupUi(this);
    // The validator limits typed text to digits in 0..99999, but an emptied field still passes as
    // intermediate input, which is why FieldValue must handle a failed parse.
    for (QLineEdit* field : {m_ui->messagesFrom, m_ui->messagesTo, m_ui->powerUpFrom, m_ui->powerUpTo})
        field->setValidator(new QIntValidator(0, 99999, field));
    // The singular case gets its own string: 1 gives "1 message in the project", 12 gives "12
    // messages in the project".
    m_ui->messagesCount->setText(messageCount == 1 ? tr("1 message in the project")
                                                   : tr("%1 messages in the project").arg(messageCount));
    m_ui->powerUpCount->setText(powerUpCount == 1 ? tr("1 power-up message in the project")
                                                  : tr("%1 power-up messages in the project").arg(powerUpCount));

    // Print takes the accept role, so it raises accepted and reaches the accept override, which
    // picks the Printer destination.
    QPushButton* print = m_ui->buttons->addButton(tr("&Print..."), QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    // Action-role buttons raise neither accepted nor rejected, so Preview and PDF reach AcceptFor
    // only through the lambdas below.
    QPushButton* preview = m_ui->buttons->addButton(tr("Pre&view..."), QDialogButtonBox::ActionRole);
    QPushButton* pdf = m_ui->buttons->addButton(tr("Pr&int to PDF..."), QDialogButtonBox::ActionRole);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CKLPrint::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CKLPrint::reject);
    connect(preview, &QPushButton::clicked, this, [this] { AcceptFor(PrintDestination::Preview); });
    connect(pdf, &QPushButton::clicked, this, [this] { AcceptFor(PrintDestination::Pdf); });
    // Only buttons that change what is enabled are watched; the tag sort pair never disables
    // anything.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_ui->messagesPrint, m_ui->messagesAll, m_ui->messagesRange,
                                      m_ui->powerUpPrint, m_ui->powerUpAll, m_ui->powerUpRange, m_ui->tagsPrint})
        connect(button, &QAbstractButton::toggled, this, &CKLPrint::UpdateEnabled);

    // The defaults cover each whole list, from 1 to its count: 40 messages give the range 1..40.
    PrintChoices choices;
    choices.messageRange = {1, messageCount};
    choices.powerUpRange = {1, powerUpCount};
    SetChoices(choices);
}

CKLPrint::~CKLPrint() = default;

// Widgets are read whether enabled or not, so a range comes back even when All is picked.
PrintChoices CKLPrint::Choices() const
{
    PrintChoices choices;
    choices.printMessages = m_ui->messagesPrint->isChecked();
    choices.allMessages = m_ui->messagesAll->isChecked();
    choices.messageRange = {FieldValue(*m_ui->messagesFrom), FieldValue(*m_ui->messagesTo)};
    choices.printPowerUpMessages = m_ui->powerUpPrint->isChecked();
    choices.allPowerUpMessages = m_ui->powerUpAll->isChecked();
    choices.powerUpRange = {FieldValue(*m_ui->powerUpFrom), FieldValue(*m_ui->powerUpTo)};
    choices.printTagDatabase = m_ui->tagsPrint->isChecked();
    choices.sortTagsByName = m_ui->tagsByName->isChecked();
    return choices;
}

void CKLPrint::SetChoices(const PrintChoices& choices)
{
    m_ui->messagesPrint->setChecked(choices.printMessages);
    (choices.allMessages ? m_ui->messagesAll : m_ui->messagesRange)->setChecked(true);
    m_ui->messagesFrom->setText(QString::number(choices.messageRange.from));
    m_ui->messagesTo->setText(QString::number(choices.messageRange.to));
    m_ui->powerUpPrint->setChecked(choices.printPowerUpMessages);
    (choices.allPowerUpMessages ? m_ui->powerUpAll : m_ui->powerUpRange)->setChecked(true);
    m_ui->powerUpFrom->setText(QString::number(choices.powerUpRange.from));
    m_ui->powerUpTo->setText(QString::number(choices.powerUpRange.to));
    m_ui->tagsPrint->setChecked(choices.printTagDatabase);
    (choices.sortTagsByName ? m_ui->tagsByName : m_ui->tagsByAddress)->setChecked(true);
    // setChecked emits toggled only on a change, so when a state matches the old one the enabling
    // would stay stale without this call.
    UpdateEnabled();
}

void CKLPrint::AcceptFor(PrintDestination destination)
{
    const PrintChoices choices = Choices();
    // A faulty range takes the focus and has its text selected so typing replaces it; the dialog
    // stays open.
    const PrintRangeField faulty = FirstFaultyRangeField(choices, m_messageCount, m_powerUpCount);
    if (faulty != PrintRangeField::None) {
        QLineEdit* field = FieldOf(faulty);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    // Nothing chosen prints nothing: the dialog stays for a choice or Cancel.
    if (!choices.AnySection()) {
        m_ui->messagesPrint->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The destination is stored only after the checks pass, so Destination() reports the button
    // that actually closed the dialog.
    m_destination = destination;
    // The base accept is called directly, because the overridden accept would loop back into
    // AcceptFor.
    QDialog::accept();
}

void CKLPrint::UpdateEnabled()
{
    const bool messages = m_ui->messagesPrint->isChecked();
    m_ui->messagesAll->setEnabled(messages);
    m_ui->messagesRange->setEnabled(messages);
    const bool messageRange = messages && m_ui->messagesRange->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->messagesFrom, m_ui->messagesTo, m_ui->messagesFromLabel, m_ui->messagesToLabel})
        widget->setEnabled(messageRange);

    const bool powerUp = m_ui->powerUpPrint->isChecked();
    m_ui->powerUpAll->setEnabled(powerUp);
    m_ui->powerUpRange->setEnabled(powerUp);
    const bool powerUpRange = powerUp && m_ui->powerUpRange->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->powerUpFrom, m_ui->powerUpTo, m_ui->powerUpFromLabel, m_ui->powerUpToLabel})
        widget->setEnabled(powerUpRange);

    const bool tags = m_ui->tagsPrint->isChecked();
    m_ui->tagsByName->setEnabled(tags);
    m_ui->tagsByAddress->setEnabled(tags);
}

// None has no field and yields nullptr; AcceptFor asks only for a field other than None.
QLineEdit* CKLPrint::FieldOf(PrintRangeField field) const
{
    switch (field) {
    case PrintRangeField::MessageFrom:
        return m_ui->messagesFrom;
    case PrintRangeField::MessageTo:
        return m_ui->messagesTo;
    case PrintRangeField::PowerUpFrom:
        return m_ui->powerUpFrom;
    case PrintRangeField::PowerUpTo:
        return m_ui->powerUpTo;
    case PrintRangeField::None:
        break;
    }
    return nullptr;
}
