#pragma once

#include <QDialog>
#include <QByteArray>
#include <memory>

class CTagChoiceModel;
class CTagDatabase;
namespace Ui {
class CMsgEmbedDataDlg;
}

// Builds one embedded data command: a discrete, numeric or string tag, the
// time, the date, or a printer or slave string.
class CMsgEmbedDataDlg final : public QDialog {
    Q_OBJECT
public:
    // In the order of the kind list, which is the order of the command codes 5 to 11.
    enum Kind { Discrete, Numeric, String, Time, Date, Printer, Slave };

    CMsgEmbedDataDlg(const CTagDatabase& tags, QWidget* parent = nullptr);
    ~CMsgEmbedDataDlg() override;

    // Shows an existing command for editing.
    void Load(const QByteArray& command);
    void SetKind(Kind kind);
    Kind CurrentKind() const;
    // Selects the tag with this index in the tag list of the current kind.
    bool SelectTag(std::uint32_t tagIndex);
    void SetTexts(const QString& onText, const QString& offText);
    void SetNumberFormat(int displayFormat, int digits, int fractionalDigits, int padding);
    void SetFormatNumber(int format);
    void SetStringText(const QString& text);

    // The command of the fields; empty when they do not make one (the reason was shown).
    QByteArray BuildCommand();
    // The command the dialog was accepted with.
    QByteArray Command() const { return m_command; }

    void accept() override;

private:
    void ShowKindFields();
    void FillFormats();

    std::unique_ptr<Ui::CMsgEmbedDataDlg> m_ui;
    const CTagDatabase& m_tags;
    CTagChoiceModel* m_tagModel = nullptr;
    QByteArray m_command;
};
