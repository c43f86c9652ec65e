#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "tags/taglistimport.h"

class CCorvelMarqueeApp;
class CTagDatabase;
class CEditorShell;
class CProjectUndo;
class QWidget;

// The Setup menu's tag exports and imports: file choice, progress, the
// column mapping, the outcome and the report of what was refused. An import
// works on a copy of the tag database and hands it back whole; the views are
// refreshed and the project marked modified when anything went in.
class CTagImportExportCommands final {
public:
    enum class Format { Csv, Workbook };

    // With undo, each import that took tags is a step of it.
    CTagImportExportCommands(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);

    void ExportTags(Format format);
    void ImportTags(Format format);
    void ImportControlLogixTags();

    // What the user is asked; tests put their own answers here.
    std::function<QString(const QString& title, const QString& filter)> askOpenFileName;
    std::function<std::optional<TagImportMapping>(const QString& path, const TagTable& table)> askMapping;
    // ControlLogix: the file and the PLC ID, none on Cancel.
    std::function<std::optional<std::pair<QString, int>>(const std::vector<std::int32_t>& plcIds)> askControlLogixFile;
    std::function<void(const QString& summary, const QString& report)> showReport;

private:
    void TakeImported(CTagDatabase tags);

    CCorvelMarqueeApp& m_app;
    QWidget* m_parent;
    CProjectUndo* m_undo;
};

// Registers the commands with the main window.
void InstallTagImportExport(CEditorShell& shell, CCorvelMarqueeApp& app);
