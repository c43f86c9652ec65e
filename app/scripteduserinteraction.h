#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "base/userinteraction.h"

// Answers questions from a script and keeps every text shown, for tests and
// for front ends that run without a person.
class CScriptedUserInteraction final : public CUserInteraction {
public:
    struct ShownMessage {
        QString text;
        unsigned type = 0;
    };

    // The next boxes are answered with these buttons, in order; once the script
    // is used up each box gets its default button.
    void QueueAnswers(std::initializer_list<int> buttons);
    int ShowMessageBox(const QString& text, unsigned type) override;
    // The next save-file questions are answered with these names, in order;
    // then with the empty name (cancel).
    void QueueFileNames(std::initializer_list<QString> names);
    QString AskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix) override;

    const QList<ShownMessage>& Shown() const { return m_shown; }
    QStringList ShownTexts() const;
    void Clear();

private:
    std::deque<int> m_answers;
    std::deque<QString> m_fileNames;
    QList<ShownMessage> m_shown;
};
