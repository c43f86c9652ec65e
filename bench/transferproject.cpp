/*
 * Builds an application in a temporary folder, with links to the built drivers, and gives it a
 * generated project that is saved once. Tags, messages and power-up messages follow fixed patterns
 * keyed on their index, and expressions refer to tags added earlier. Each Write and ReadBack makes
 * its own CCommInterface and writer or reader, and UseMarquee or UseSerialPort decides where they
 * go. The calls must come in order: OpenProject, then Write, then CloseProject, then ReadBack.
 * Fail keeps only the first error for Error().
 */
#include "transferproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "comm/comminterface.h"
#include "comm/downloadedproject.h"
#include "comm/projectreader.h"
#include "comm/projectwriter.h"
#include "messages/bzmsg.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/taglist.h"

namespace {

constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr std::uint8_t kOndrel = 209;
// Every tenth tag: four holding registers, two coils, three internal tags and an expression.
constexpr int kTagPattern = 10;

// Links the files of from that match patterns into to (made when missing), as an installation places them.
void LinkFiles(const QString& from, const QString& to, const QStringList& patterns)
{
    // The target folder is created first, so the links have somewhere to go.
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(patterns, QDir::Files))
        QFile::link(file.absoluteFilePath(), QDir(to).filePath(file.fileName()));
}

void InstallBuiltDrivers(const QString& programFolder)
{
    // The macro must expand to a string literal, because QStringLiteral only takes a literal.
    const QString built = QStringLiteral(VELLIX_BUILT_PROGRAM_DIR);
    LinkFiles(built + QStringLiteral("/PLC_DLLs"), programFolder + QStringLiteral("/PLC_DLLs"), {QStringLiteral("*.so")});
    LinkFiles(built, programFolder, {QStringLiteral("QZEther.so")});
    // An empty pattern list means QDir lists every file in the driver folder.
    LinkFiles(built + QStringLiteral("/PLC_Drivers"), programFolder + QStringLiteral("/PLC_Drivers"), {});
}

QString TagName(int index)
{
    // Names run TAG_1, TAG_2, and so on. Expressions refer to tags through these names.
    return QStringLiteral("TAG_%1").arg(index);
}

CTagList Internal(int index, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = std::uint32_t(index);
    tag.name = TagName(index);
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = type;
    return tag;
}

CBZMsg Message(int number, int triggerTag)
{
    CBZMsg message;
    message.number = std::uint16_t(number);
    message.activeText.SetText(QStringLiteral("LINE %1 STOPPED").arg(number).toLatin1());
    // A triggerTag of 0 means the message has no trigger.
    if (triggerTag != 0) {
        message.triggerTag = std::uint32_t(triggerTag);
        message.lowLimit = {0x10, 0, 0, 0};
    }
    return message;
}

}  // namespace

TransferEditor::TransferEditor(const TransferProjectSize& size)
{
    // When the scratch folder is missing, m_app stays null. Callers must check Error() before they
    // use the editor.
    if (!m_scratch.isValid()) {
        Fail(QStringLiteral("no scratch folder"));
        return;
    }
    InstallBuiltDrivers(m_scratch.filePath(QStringLiteral("program")));
    m_app = std::make_unique<CCorvelMarqueeApp>(AppEnvironment::InScratchFolder(m_scratch.path()), m_ui);
    m_app->InitInstance({});
    // The start-up texts are dropped, so Shown() reports only what happens later.
    m_ui.Clear();
    m_projectFile = m_scratch.filePath(QStringLiteral("documents/line.vlx"));
    QDir().mkpath(m_scratch.filePath(QStringLiteral("readback")));
    m_readBackFile = m_scratch.filePath(QStringLiteral("readback/READBACK.klq"));
    m_app->SetDeviceType(kOndrel);
    // Opening a new file with a PLC identifier creates the project.
    if (!m_app->OpenProjectFile(m_projectFile, kModbusRtu)) {
        Fail(QStringLiteral("the project was not made: ") + m_ui.ShownTexts().join(QLatin1Char('|')));
        return;
    }
    if (!Fill(size))
        return;
    // Both flags are set so that SaveProject stores the tags and messages just added.
    m_app->TagsModified = m_app->MessagesModified = true;
    if (!m_app->SaveProject())
        Fail(QStringLiteral("the project was not saved"));
}

TransferEditor::~TransferEditor() = default;

// Returns false, which lets callers write return Fail(...). A later error never replaces the first
// one.
bool TransferEditor::Fail(const QString& error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool TransferEditor::Fill(const TransferProjectSize& size)
{
    if (!AddTags(size.tags))
        return false;
    for (int number = 1; number <= size.messages; ++number) {
        // Some messages shown by an internal tag's value, as real projects do.
        const int trigger = number % 7 == 0 && number < size.tags ? (number / kTagPattern) * kTagPattern + 7 : 0;
        if (!m_app->Messages().Add(Message(number, trigger)))
            return Fail(QStringLiteral("message %1 not added").arg(number));
    }
    for (int number = 1; number <= size.powerUpMessages; ++number) {
        if (!m_app->PowerUpMessages().Add(Message(number, 0)))
            return Fail(QStringLiteral("power-up message %1 not added").arg(number));
    }
    return true;
}

bool TransferEditor::AddTags(int count)
{
    CTagDatabase& tags = m_app->Tags();
    int registers = 0;
    int coils = 0;
    for (int index = 1; index <= count; ++index) {
        // Kinds 0–3 are registers (1 and 3 signed, 0 and 2 unsigned) and kinds 4–5 are coils.
        // Kinds 6–8 are internal tags and kind 9 is an expression.
        const int kind = index % kTagPattern;
        if (kind <= 5) {
            // PLC 1: holding registers 40001.., coils 00001..
            const bool isRegister = kind <= 3;
            // Registers and coils each keep their own counter. The third register is "40003" and
            // the second coil is "00002".
            const QString address = isRegister ? QStringLiteral("4%1").arg(++registers, 4, 10, QLatin1Char('0'))
                                               : QStringLiteral("%1").arg(++coils, 5, 10, QLatin1Char('0'));
            CTagList tag = Internal(index, isRegister ? (kind % 2 ? SIGNED_INT_16 : UNSIGNED_INT_16) : DISCRETE);
            tag.tagType = TAG_TYPE_PLC;
            // PLC 1 must accept the address. Its mapData and normalised address then replace the
            // text.
            const std::optional<ValidatedAddress> valid = m_app->PlcDrivers().Validate(1, address);
            if (!valid)
                return Fail(QStringLiteral("address %1 refused").arg(address));
            tag.mapData = valid->mapData;
            tag.address = valid->address;
            tags.Append(tag);
        } else if (kind == 6) {
            CTagList tag = Internal(index, SIGNED_INT_32);
            // Index 36 gets an initial value with bytes {36, 0, 0, 0}. Index 16 gets none, since
            // 16 % 3 is 1.
            tag.hasInitialValue = index % 3 == 0;
            tag.initialValue = {std::uint8_t(index), std::uint8_t(index >> 8), 0, 0};
            tags.Append(tag);
        } else if (kind == 7) {
            CTagList tag = Internal(index, UNSIGNED_INT_16);
            tag.hasInitialValue = true;
            tag.retentive = index % 2 == 0;
            tag.initialValue = {0x34, 0x12, 0, 0};
            tags.Append(tag);
        } else if (kind == 8) {
            // This matches indexes 48, 98, 148 and so on, all of which are kind 8. Index 48 starts
            // as "AB48".
            const bool text = index % 50 == 48;
            CTagList tag = Internal(index, text ? ASCII_STRING : SIGNED_INT_16);
            if (text) {
                tag.numberOfCharacters = 8;
                tag.hasInitialValue = true;
                tag.initialString = QStringLiteral("AB%1").arg(index % 100);
            }
            tags.Append(tag);
        } else {
            // Over the register two before, the s32 three before and, in turn, a condition.
            const QString a = QStringLiteral("[%1]").arg(TagName(index - 2));
            // At index 9 the operands are [TAG_7], a kind-7 u16, and [TAG_6], a kind-6 s32. Index
            // 9 uses the arithmetic form and index 19 uses the IF form.
            const QString b = QStringLiteral("[%1]").arg(TagName(index - 3));
            const QString expression = index % 20 == 9 ? a + QStringLiteral(" * 2 + ") + b
                                                       : QStringLiteral("IF %1 > 10 THEN %2 ELSE 0 ENDIF").arg(a, b);
            // Every other one writes into the tag before, a 16-bit internal tag unless it holds text.
            const std::uint32_t writeTag = (index / kTagPattern) % 2 == 0 && (index - 1) % 50 != 48 ? std::uint32_t(index - 1) : 0;
            CTagList tag = Internal(index, SIGNED_INT_32);
            tag.tagType = TAG_TYPE_EXPRESSION;
            OpratOprandList nodes;
            QString error;
            // Names are resolved against the tags appended so far. This only works because lower
            // indexes are always appended first.
            if (!TokenizeRuns(ParseExpressionLine(expression, tags), tags, nodes, error))
                return Fail(QStringLiteral("expression %1: %2").arg(expression, error));
            const ExpressionWords words = ToWords(nodes);
            tag.operandWords = QList<std::uint16_t>(words.begin(), words.end() - 1);
            tag.expressionText = expression;
            tag.noWriteTag = writeTag == 0;
            tag.writeTagIndex = writeTag;
            if (!Compile(tag))
                return Fail(QStringLiteral("expression %1 not compiled").arg(expression));
            tags.Append(tag);
        }
    }
    return true;
}

void TransferEditor::UseMarquee(quint16 port)
{
    m_app->SetCommMode(CommMode::Ethernet);
    // The port is either the simulator's or the recording proxy's, whichever the caller passes.
    m_app->SetEthernetAddress({127, 0, 0, 1});
    m_app->SetEthernetPort(port);
}

void TransferEditor::UseSerialPort(const QString& device)
{
    m_app->SetCommMode(CommMode::Serial);
    m_app->SetSerialPortName(device);
}

quint32 TransferEditor::ProjectBytes()
{
    return CProjectWriter::ProjectBytes(*m_app);
}

bool TransferEditor::OpenProject()
{
    // After a read-back has replaced the project, the saved file is opened again without a PLC
    // identifier, since the file already exists.
    if (m_app->IsProjectOpen())
        return true;
    return m_app->OpenProjectFile(m_projectFile);
}

bool TransferEditor::Write()
{
    m_ui.Clear();
    // The texts are cleared so that Shown() reports this write alone. The queued No answers the
    // question about copying into flash.
    m_ui.QueueAnswers({MessageBoxButton::No});
    CCommInterface comm;
    CProjectWriter writer(*m_app, comm, nullptr);
    // The wait hook is given a callable that does nothing, so no wait from it lands inside the
    // timed write.
    writer.SetSecondWait([] {});
    return writer.Write().success;
}

bool TransferEditor::CloseProject()
{
    return m_app->CloseProject();
}

bool TransferEditor::ReadBack()
{
    m_ui.Clear();
    CCommInterface comm;
    CProjectReader reader(*m_app, comm, nullptr);
    // The marquee's project goes into the readback folder, apart from the saved project file.
    return DownloadProject(*m_app, reader, m_readBackFile);
}
