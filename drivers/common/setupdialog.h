#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QTableWidget;
class QWidget;

// The communication set-up window a driver's LaunchObject opens: one look for
// every driver. A refused OK keeps the window open, names the fault in the
// message line under the fields and puts the focus where it is.
namespace vxdriver {

struct SetupRefusal {
    QString message;
    QWidget* focus = nullptr;
};

class SetupDialog : public QDialog {
public:
    SetupDialog(const QString& title, QWidget* parent);

    // check gives the refusal of the values shown on OK, none to accept them.
    void SetCheck(std::function<std::optional<SetupRefusal>()> check) { m_check = std::move(check); }
    // save stores the values accepted; when it fails the window stays open
    // and says that nothing could be written to where.
    void SetSave(std::function<bool()> save, QString where)
    {
        m_save = std::move(save);
        m_where = std::move(where);
    }
    QFormLayout& Form() { return *m_form; }
    // The layout the table or form sits in, above the message line.
    void AddBody(QWidget* body);

    QSpinBox* AddNumber(const QString& label, const QString& objectName, int minimum, int maximum, int value,
                        const QString& suffix = {});
    // items: text and value; the item with value is chosen.
    QComboBox* AddChoice(const QString& label, const QString& objectName,
                         const std::vector<std::pair<QString, int>>& items, int value);

    // Runs the window; true when OK was accepted.
    bool Run();
    // Runs the window. On OK the values collect() reads from it go to save,
    // and a failed save keeps the window open. Gives what was saved; none
    // on Cancel.
    template <typename Settings>
    std::optional<Settings> RunSaving(const std::function<std::optional<Settings>()>& collect,
                                      const std::function<bool(const Settings&)>& save, const QString& where)
    {
        std::optional<Settings> saved;
        SetSave(
            [&] {
                saved = collect();
                return saved && save(*saved);
            },
            where);
        if (!Run())
            return std::nullopt;
        return saved;
    }

    // A spin box whose text is no number in its range (e.g. left empty).
    static std::optional<SetupRefusal> CheckNumber(QSpinBox* box, const QString& what);

private:
    void TryAccept();

    std::function<std::optional<SetupRefusal>()> m_check;
    std::function<bool()> m_save;
    QString m_where;
    QFormLayout* m_form = nullptr;
    QLabel* m_message = nullptr;
};

// The number value a choice made with AddChoice holds.
int ChoiceValue(const QComboBox* box);

// The parent for a driver's window: the editor's active window, if any. None
// without a widget application (the window is not shown then).
bool CanShowWindows();
QWidget* DialogParent();

}  // namespace vxdriver
