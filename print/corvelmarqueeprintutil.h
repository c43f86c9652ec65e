#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "print/printchoices.h"
#include "print/printlayout.h"

class CBZMsgList;
class CCorvelMarqueeApp;
class CPlcDriverHost;
class CTagDatabase;
class QPagedPaintDevice;
class QPainter;

// What the pages are drawn from; the lists are read, never changed, and must
// outlive the print.
struct PrintSource {
    QString productName;
    QString projectName;  // the project file's name
    const CBZMsgList* messages = nullptr;
    const CBZMsgList* powerUpMessages = nullptr;
    const CTagDatabase* tags = nullptr;
    // Identifier to name of the project's network marquees and groups.
    QHash<std::uint32_t, QString> groupNames;
    bool networkAddressing = false;
    // Orders PLC tags by address; none orders them by address text.
    CPlcDriverHost* drivers = nullptr;
    PrintLayoutValues layoutValues = DefaultPrintLayoutValues();

    // The open project of the application.
    static PrintSource FromApplication(CCorvelMarqueeApp& app);
};

enum class PrintSection { Messages, PowerUpMessages, TagDatabase };

// The print engine: draws the chosen sections of a project on any paged
// device, a page at a time, so that a printer or PDF file of any length is
// drawn without holding more than one block in memory.
class CCorvelMarqueePrintUtil final {
public:
    CCorvelMarqueePrintUtil(PrintSource source, PrintChoices choices);

    // The chosen sections in the order they print.
    std::vector<PrintSection> Sections() const;
    // "%s Messages and Tag Database" with the product name.
    QString DocumentName() const;
    // The text at the top right of every page.
    QString HeaderText() const;

    // Draws one section on painter, active on device at the top of a fresh
    // page, which becomes its page 1. False when the device refuses a page.
    bool PaintSection(PrintSection section, QPainter& painter, QPagedPaintDevice& device) const;
    // Every chosen section into one document, each from a fresh page numbered 1.
    bool PaintAll(QPainter& painter, QPagedPaintDevice& device) const;
    // The whole print as a PDF file, replaced only once complete; a failure
    // shows its numbered message and leaves an older file as it was.
    bool WritePdf(const QString& path) const;

private:
    PrintSource m_source;
    PrintChoices m_choices;
    PrintLayout m_layout;
};
