/*
 * Runs the Print command. CKLPrint asks for the sections and a destination, one print utility is
 * built from the app's data and those choices, and that utility is then sent to PDF, to a preview
 * window or to a printer. The helpers in the anonymous namespace each take the finished utility
 * and differ only in the device they paint on.
 */
#include "ui/project/projectprinting.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "print/corvelmarqueeprintutil.h"
#include "ui/common/waitcursor.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/project/klprint.h"

namespace {

// With no single-file path, the project folder and the name "project" are used. For example,
// "C:/Shop/line1.vlx" gives "C:/Shop/line1.pdf".
QString SuggestedPdfPath(CCorvelMarqueeApp& app)
{
    const QFileInfo project(app.SingleFilePath());
    const QString folder = project.fileName().isEmpty() ? app.ProjectFolder() : project.absolutePath() + QLatin1Char('/');
    const QString name = project.completeBaseName().isEmpty() ? QStringLiteral("project") : project.completeBaseName();
    return folder + name + QStringLiteral(".pdf");
}

void PrintToPdf(CCorvelMarqueeApp& app, const CCorvelMarqueePrintUtil& printer, QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Print to PDF"), SuggestedPdfPath(app),
                                                      QObject::tr("PDF files (*.pdf)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    const CWaitCursor wait;
    printer.WritePdf(path);
}

void ShowPreview(const CCorvelMarqueePrintUtil& printer, QWidget* parent)
{
    QPrinter device(QPrinter::HighResolution);
    device.setDocName(printer.DocumentName());
    QPrintPreviewDialog preview(&device, parent);
    preview.setWindowTitle(printer.DocumentName());
    // Room for a whole page at a readable size.
    if (parent != nullptr)
        preview.resize(parent->size() * 0.9);
    // Qt may ask for a repaint whenever the preview changes its page set-up. The printer is
    // captured by reference, and it outlives the preview because exec blocks inside this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&printer](QPrinter* target) {
        QPainter painter(target);
        printer.PaintAll(painter, *target);
    });
    preview.exec();
}

// Each section is a print job of its own on the printer chosen once; a
// printer that writes a file takes them all in one document, since a second
// job would replace the first.
void PrintOnPaper(const CCorvelMarqueePrintUtil& printer, QWidget* parent)
{
    QPrinter device(QPrinter::HighResolution);
    QPrintDialog dialog(&device, parent);
    // Selection, page range and current-page printing are switched off, so the whole chosen output
    // always prints.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One copy is forced, whatever the dialog set.
    device.setCopyCount(1);
    device.setDocName(printer.DocumentName());
    const CWaitCursor wait;
    // A nonempty output file name means the dialog chose printing to a file.
    const bool toFile = !device.outputFileName().isEmpty();
    // Starts a painter on the device and paints only if that started. It always ends the painter,
    // and gives true only when begin, paint and end all succeed.
    const auto printed = [&device](const auto& paint) {
        QPainter painter;
        const bool begun = painter.begin(&device);
        const bool done = begun && paint(painter);
        return painter.end() && done;
    };
    bool ok = true;
    if (toFile) {
        ok = printed([&](QPainter& painter) { return printer.PaintAll(painter, device); });
    } else {
        for (const PrintSection section : printer.Sections()) {
            ok = printed([&](QPainter& painter) { return printer.PaintSection(section, painter, device); });
            // Printing stops at the first section that fails, and the sections after it are not
            // sent.
            if (!ok)
                break;
        }
    }
    // The error names the file when printing to a file, and the printer otherwise.
    if (!ok)
        ShowMessage(IDS_PRINT_PRINTER_NOT_STARTED, MessageBoxType::IconError,
                    toFile ? device.outputFileName() : device.printerName());
}

}  // namespace

void RunProjectPrint(CCorvelMarqueeApp& app, QWidget* parent)
{
    CKLPrint dialog(app.Messages().Count(), app.PowerUpMessages().Count(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CCorvelMarqueePrintUtil printer(PrintSource::FromApplication(app), dialog.Choices());
    switch (dialog.Destination()) {
    case PrintDestination::Pdf:
        PrintToPdf(app, printer, parent);
        break;
    case PrintDestination::Preview:
        ShowPreview(printer, parent);
        break;
    case PrintDestination::Printer:
        PrintOnPaper(printer, parent);
        break;
    }
}

void InstallPrintCommand(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    shell.Hooks().commands[MainCommand::Print] = [&shell, &app] { RunProjectPrint(app, shell.MainFrame()); };
}
