#pragma once

#include <QSpinBox>
#include <functional>

// An edit box with an up-down control whose text may hold any number of its
// few digits (and commas), so that a value outside the range can be typed and
// refused by the range check instead of silently ignored. The up-down
// position always stays in the range.
class CRangeSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    // Gives whether the edited text is acceptable; told the text after every edit.
    using TextCheck = std::function<bool(const QString&)>;

    explicit CRangeSpinBox(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum, int maxDigits);
    void SetTextCheck(TextCheck check) { m_check = std::move(check); }
    // Types text as the user would: the check runs, and a refused text is selected.
    void TypeText(const QString& text);

    QLineEdit* Editor() const { return lineEdit(); }
    // Any text of at most the box's digits (commas aside) is kept; only one in the range is acceptable.
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    int valueFromText(const QString& text) const override;

private:
    // Runs the check on edited text; a refused text is selected.
    bool Accepts(const QString& text);

    TextCheck m_check;
    int m_maxDigits = 2;
};
