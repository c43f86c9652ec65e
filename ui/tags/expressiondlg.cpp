/*
 * Builds an expression for a tag and checks it. The user types text and inserts tag names and
 * operator tokens from two lists, then picks a tag for the result to be written to, or none. Check
 * compiles the editor's runs into m_nodes, and OperandWords and CompiledText work from those
 * nodes. So they reflect the last Check, and a failed Check clears the nodes. SetExpression goes
 * the other way, decoding stored operand words into editor text. accept closes the dialog only
 * when Check passes.
 */
#include "ui/tags/expressiondlg.h"

#include <QPushButton>
#include <QScreen>

#include "base/showmessage.h"
#include "tags/compiledexpressiontext.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"
#include "ui/messages/tagchoicemodel.h"
#include "ui_expressiondlg.h"

namespace {

// The operator help list. The first space-separated word of each entry is the token that gets
// inserted; the IF entry is the exception.
constexpr const char* kHelpEntries[] = {
    "$ [ Hex value delimiter ]", "# [ Octal value delimiter ]", "( [ Left Parenthesis ]", ") [ Right Parenthesis ]",
    "~ [ Bitwise NOT ]",         "! [ Logical NOT ]",           "- [ Negative/Subtract ]", "+ [ Positive/Add ]",
    "% [ Modulus ]",             "* [ Multiply ]",              "/ [ Divide ]",            "<< [ Shift Left ]",
    ">> [ Shift Right ]",        "< [ Less than ]",             "<= [ Less than or equal ]", "> [ Greater than ]",
    ">= [ Greater than or equal ]", "= [ Equal to condition]",  "<> [ Not equal ]",        "& [ Bitwise AND ]",
    "^ [ Bitwise XOR ]",         "| [ Bitwise OR ]",            "&& [ Logical AND ]",      "|| [ Logical OR ]",
    "? [ Accumulator]",          "IF-THEN-ELSE-ENDIF",
};

// What an entry of the help list puts into the text.
QString HelpEntryToken(const QString& entry)
{
    // The IF entry has no single token, so it inserts all four keywords.
    if (entry.startsWith(QLatin1String("IF-")))
        return QStringLiteral("IF  THEN  ELSE  ENDIF");
    // Takes the text before the first space, for example "<= [ Less than or equal ]" gives "<=".
    return entry.section(QLatin1Char(' '), 0, 0);
}

}  // namespace

QStringList ExpressionHelpEntries()
{
    QStringList entries;
    for (const char* entry : kHelpEntries)
        entries.append(QString::fromLatin1(entry));
    return entries;
}

CExpressionDlg::CExpressionDlg(const CTagDatabase& tags, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CExpressionDlg>()), m_tags(tags)
{
    m_ui->setupUi(this);
    m_ui->expressionEdit->SetDatabase(&m_tags);
    // Every tag is offered for insertion into the text.
    m_tagModel = std::make_unique<CTagChoiceModel>(m_tags, [](const CTagList&) { return true; });
    m_ui->tagList->setModel(m_tagModel.get());
    // The result is stored into the write tag: a string tag cannot take it.
    m_writeTagModel =
        std::make_unique<CTagChoiceModel>(m_tags, [](const CTagList& tag) { return tag.dataType != ASCII_STRING; });
    m_ui->writeTagCombo->setModel(m_writeTagModel.get());
    // Starts with no write tag chosen.
    m_ui->writeTagCombo->setCurrentIndex(-1);
    m_ui->helpList->addItems(ExpressionHelpEntries());

    // Checking "no write tag" disables the combo, and unchecking enables it again.
    connect(m_ui->noWriteTagCheck, &QCheckBox::toggled, m_ui->writeTagCombo, &QWidget::setDisabled);
    connect(m_ui->checkButton, &QPushButton::clicked, this, [this] { Check(); });
    connect(m_ui->insertTagButton, &QPushButton::clicked, this, [this] { InsertSelectedTag(); });
    connect(m_ui->tagList, &QListView::doubleClicked, this, [this] { InsertSelectedTag(); });
    connect(m_ui->insertOperatorButton, &QPushButton::clicked, this, [this] { InsertSelectedOperator(); });
    connect(m_ui->helpList, &QListWidget::itemDoubleClicked, this, [this] { InsertSelectedOperator(); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CExpressionDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CExpressionDlg::reject);
    // Takes the preferred size, capped at 95% of the screen's available area but never below the
    // minimum size hint.
    if (const QScreen* shown = screen())
        resize(sizeHint().boundedTo(shown->availableGeometry().size() * 0.95).expandedTo(minimumSizeHint()));
}

CExpressionDlg::~CExpressionDlg() = default;

void CExpressionDlg::SetDefinedTag(const CTagList& tag)
{
    // Stores the name's length in UTF-8 bytes, not in characters; Check passes it on as
    // existingNameLength.
    m_definedNameLength = int(tag.name.toUtf8().size());
    setWindowTitle(QStringLiteral("Define Expression - %1").arg(tag.name));
}

void CExpressionDlg::SetExpression(const QList<std::uint16_t>& operandWords, bool noWriteTag,
                                   std::uint32_t writeTagIndex)
{
    OpratOprandList nodes;
    const std::vector<std::uint16_t> words(operandWords.begin(), operandWords.end());
    // Words that fail to decode leave the editor text as it was, but the write tag settings below
    // are still applied.
    if (!words.empty() && FromWords(words, nodes)) {
        // Tag names come from the database, which may have renamed them.
        for (COpratOprand& node : nodes)
            if (node.tokenCode == TOKEN_TAG)
                if (const CTagList* tag = m_tags.FindTagByIndex(node.value))
                    node.tagName = tag->name;
        m_ui->expressionEdit->SetRuns(RenderExpression(nodes));
    }
    SetNoWriteTag(noWriteTag);
    SetWriteTag(writeTagIndex);
}

void CExpressionDlg::SetText(const QString& text)
{
    m_ui->expressionEdit->setPlainText(text);
}

void CExpressionDlg::SetWriteTag(std::uint32_t index)
{
    // Index 0 shows an empty combo rather than a row.
    m_ui->writeTagCombo->setCurrentIndex(index == 0 ? -1 : m_writeTagModel->RowOfIndex(index));
}

void CExpressionDlg::SetNoWriteTag(bool on)
{
    m_ui->noWriteTagCheck->setChecked(on);
}

bool CExpressionDlg::NoWriteTag() const
{
    return m_ui->noWriteTagCheck->isChecked();
}

std::uint32_t CExpressionDlg::WriteTagIndex() const
{
    const int row = m_ui->writeTagCombo->currentIndex();
    // Gives 0 when the check box is on or no row is chosen, even if the combo still shows a tag.
    return NoWriteTag() || row < 0 ? 0 : m_writeTagModel->IndexAt(row);
}

QString CExpressionDlg::ExpressionText() const
{
    return m_ui->expressionEdit->toPlainText().simplified();
}

QList<std::uint16_t> CExpressionDlg::OperandWords() const
{
    // Reads the nodes of the last Check, not the current text.
    ExpressionWords words = ToWords(m_nodes);
    // The stored list keeps its closing 0 word out; the file writes it.
    if (!words.empty() && words.back() == TOKEN_END)
        words.pop_back();
    return QList<std::uint16_t>(words.begin(), words.end());
}

bool CExpressionDlg::Check()
{
    ExpressionDialogInput input;
    input.runs = m_ui->expressionEdit->Runs();
    input.noWriteTag = NoWriteTag();
    const int row = m_ui->writeTagCombo->currentIndex();
    // Unlike WriteTagIndex, this ignores the check box; the check receives noWriteTag separately.
    input.writeTagIndex = row < 0 ? 0 : m_writeTagModel->IndexAt(row);
    input.existingNameLength = m_definedNameLength;
    ExpressionSpan fault;
    // An empty string means success and m_nodes is filled. Otherwise the string is the message,
    // and fault marks the offending span.
    const QString failure = CheckExpressionDialogAt(input, m_tags, m_nodes, fault);
    m_ui->compiledView->clear();
    if (!failure.isEmpty()) {
        // Clearing the nodes keeps OperandWords and CompiledText from returning a stale
        // expression.
        m_nodes.clear();
        m_ui->resultLabel->setText(failure);
        m_ui->expressionEdit->HighlightFault(fault);
        ShowMessageText(failure, MessageBoxType::Ok | MessageBoxType::IconError);
        // Focus goes to the field the message is about: the write tag combo for the two write tag
        // messages, otherwise the text.
        const bool writeTagFault = failure == MessageText(IDS_SELECT_WRITE_TAG) ||
                                   failure == MessageText(IDS_SELECT_WRITE_TAG_FOR_ACCUMULATOR);
        if (writeTagFault)
            m_ui->writeTagCombo->setFocus();
        else
            m_ui->expressionEdit->setFocus();
        return false;
    }
    // An empty span removes any highlight left by an earlier failure.
    m_ui->expressionEdit->HighlightFault({});
    m_ui->resultLabel->setText(QStringLiteral("Expression is valid."));
    m_ui->compiledView->setPlainText(CompiledText());
    return true;
}

QString CExpressionDlg::CompiledText() const
{
    // Gives empty text when the nodes do not compile.
    const std::optional<QByteArray> compiled = CompileNodes(m_nodes, WriteTagIndex());
    if (!compiled)
        return {};
    // The first line shows the compiled bytes in hex separated by spaces, and the second line
    // shows them read back as tokens.
    return QStringLiteral("postfix: %1\ntokens: %2")
        .arg(QString::fromLatin1(compiled->toHex(' ')), CompiledExpressionTokens(*compiled, m_tags));
}

void CExpressionDlg::accept()
{
    // On failure the message has already been shown, and the dialog stays open.
    if (Check())
        QDialog::accept();
}

void CExpressionDlg::InsertSelectedTag()
{
    const QModelIndex current = m_ui->tagList->currentIndex();
    // Inserts the row's display text, and does nothing when no row is current.
    if (current.isValid())
        m_ui->expressionEdit->InsertTagName(current.data().toString());
}

void CExpressionDlg::InsertSelectedOperator()
{
    // Does nothing when no help entry is selected.
    if (const QListWidgetItem* item = m_ui->helpList->currentItem())
        m_ui->expressionEdit->InsertToken(HelpEntryToken(item->text()));
}
