#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <memory>
#include <optional>

#include "tags/opratoprand.h"

class CTagChoiceModel;
class CTagDatabase;
class CTagList;
namespace Ui {
class CExpressionDlg;
}

// The entries of the help list, in the order the dialog shows them.
QStringList ExpressionHelpEntries();

// Defines the expression of an expression tag: the coloured text, the tags
// and operators to insert, the write tag, a Check that shows the first fault
// with its place marked and the compiled words, and OK with the same checks.
class CExpressionDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CExpressionDlg(const CTagDatabase& tags, QWidget* parent = nullptr);
    ~CExpressionDlg() override;

    // The tag being defined, when it is already in the database.
    void SetDefinedTag(const CTagList& tag);
    void SetExpression(const QList<std::uint16_t>& operandWords, bool noWriteTag, std::uint32_t writeTagIndex);
    void SetText(const QString& text);
    void SetWriteTag(std::uint32_t index);
    void SetNoWriteTag(bool on);

    // Runs the checks; shows the first fault (message and mark) or the
    // compiled words. True when the expression is accepted.
    bool Check();
    // What Check shows as the compiled words, as "vellix expr compile" prints them.
    QString CompiledText() const;

    QString ExpressionText() const;
    QList<std::uint16_t> OperandWords() const;
    bool NoWriteTag() const;
    std::uint32_t WriteTagIndex() const;

    void accept() override;

private:
    void InsertSelectedTag();
    void InsertSelectedOperator();

    std::unique_ptr<Ui::CExpressionDlg> m_ui;
    const CTagDatabase& m_tags;
    std::unique_ptr<CTagChoiceModel> m_tagModel;
    std::unique_ptr<CTagChoiceModel> m_writeTagModel;
    std::optional<int> m_definedNameLength;
    OpratOprandList m_nodes;
};
