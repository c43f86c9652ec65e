/*
 * A find-and-replace form whose buttons are re-emitted as the page's own signals, and whose find
 * and replace texts and match options are read and set through small accessors. Replace mode hides
 * or shows the replace row and rewrites the scope note. The three action buttons are enabled only
 * while the find text is non-empty.
 */
#include "ui/messages/propmsgfindpage.h"

#include "ui/messages/ui_propmsgfindpage.h"

CPropMsgFindPage::CPropMsgFindPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CPropMsgFindPage>())
{
    m_ui->setupUi(this);
    connect(m_ui->findNextButton, &QPushButton::clicked, this, &CPropMsgFindPage::findNextClicked);
    connect(m_ui->replaceButton, &QPushButton::clicked, this, &CPropMsgFindPage::replaceClicked);
    connect(m_ui->replaceAllButton, &QPushButton::clicked, this, &CPropMsgFindPage::replaceAllClicked);
    // Every edit of the find text re-checks the buttons, so an empty find text never reaches a
    // search.
    connect(m_ui->findEdit, &QLineEdit::textChanged, this, &CPropMsgFindPage::UpdateButtons);
    // Starts in find-only mode, which also sets the first enabled state of the buttons.
    SetReplaceMode(false);
}

CPropMsgFindPage::~CPropMsgFindPage() = default;

MsgFindOptions CPropMsgFindPage::Options() const
{
    // Built in the order find text, whole word, match case.
    return {m_ui->findEdit->text(), m_ui->wholeWordCheck->isChecked(), m_ui->matchCaseCheck->isChecked()};
}

QString CPropMsgFindPage::ReplaceText() const
{
    return m_ui->replaceEdit->text();
}

void CPropMsgFindPage::SetFindText(const QString& text)
{
    m_ui->findEdit->setText(text);
}

void CPropMsgFindPage::SetReplaceText(const QString& text)
{
    m_ui->replaceEdit->setText(text);
}

void CPropMsgFindPage::SetWholeWord(bool on)
{
    m_ui->wholeWordCheck->setChecked(on);
}

void CPropMsgFindPage::SetMatchCase(bool on)
{
    m_ui->matchCaseCheck->setChecked(on);
}

void CPropMsgFindPage::SetReplaceMode(bool replace)
{
    m_replaceMode = replace;
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->replaceLabel), static_cast<QWidget*>(m_ui->replaceEdit),
                            static_cast<QWidget*>(m_ui->replaceButton), static_cast<QWidget*>(m_ui->replaceAllButton)})
        widget->setVisible(replace);
    m_ui->scopeLabel->setText(replace
                                  ? QStringLiteral("Finds in message numbers, tag names and texts; replaces in texts only.")
                                  : QStringLiteral("Finds in message numbers, tag names and texts."));
    // Switching mode never changes the find text, but the button state is refreshed anyway so it
    // is right from the first show.
    UpdateButtons();
}

void CPropMsgFindPage::FocusFindText()
{
    m_ui->findEdit->setFocus(Qt::OtherFocusReason);
    m_ui->findEdit->selectAll();
}

void CPropMsgFindPage::UpdateButtons()
{
    // The replace buttons follow the same rule even while hidden, so they are already correct when
    // replace mode shows them.
    const bool hasText = !m_ui->findEdit->text().isEmpty();
    m_ui->findNextButton->setEnabled(hasText);
    m_ui->replaceButton->setEnabled(hasText);
    m_ui->replaceAllButton->setEnabled(hasText);
}
