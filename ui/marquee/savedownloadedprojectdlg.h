#pragma once

#include <QDialog>
#include <QStringListModel>
#include <memory>

class CCorvelMarqueeApp;
namespace Ui {
class CSaveDownloadedProjectDlg;
}

// The project files of a folder, their names in lower case, sorted.
QStringList DownloadedProjectChoices(const QString& folder);
// The project file a name given in folder stands for: the editor's extension
// forced on it; empty when the name is empty.
QString DownloadedProjectPath(const QString& folder, const QString& name);

// "Save Downloaded Project As": names the connection the project came over,
// lists the projects of the chosen folder and takes the new project's name.
class CSaveDownloadedProjectDlg final : public QDialog {
    Q_OBJECT
public:
    CSaveDownloadedProjectDlg(CCorvelMarqueeApp& app, const QString& folder, QWidget* parent = nullptr);
    ~CSaveDownloadedProjectDlg() override;

    void SetFolder(const QString& folder);
    void SetName(const QString& name);
    // The chosen project file, once accepted.
    const QString& ChosenPath() const { return m_chosen; }

public slots:
    void accept() override;

private:
    void Browse();

    std::unique_ptr<Ui::CSaveDownloadedProjectDlg> m_ui;
    QStringListModel m_projects;
    QString m_chosen;
};
