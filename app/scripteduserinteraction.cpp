/*
 * Keeps two first-in, first-out scripts: one of button answers and one of file names.
 * ShowMessageBox and AskSaveFileName take from the front of these scripts. Every box and every
 * save question is logged in m_shown in call order, so tests can check what was shown. When a
 * script runs dry, a box gets DefaultButtonFor its type and a save question gets an empty name;
 * Clear empties both scripts and the log together.
 */
#include "app/scripteduserinteraction.h"

void CScriptedUserInteraction::QueueAnswers(std::initializer_list<int> buttons)
{
    // Appends after any answers not yet used, so two calls queue their buttons one after the
    // other.
    m_answers.insert(m_answers.end(), buttons.begin(), buttons.end());
}

int CScriptedUserInteraction::ShowMessageBox(const QString& text, unsigned type)
{
    // Recorded before answering, so a box shown after the script is used up still appears in
    // Shown().
    m_shown.append({text, type});
    if (m_answers.empty())
        return DefaultButtonFor(type);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QStringList CScriptedUserInteraction::ShownTexts() const
{
    QStringList texts;
    for (const ShownMessage& shown : m_shown)
        texts.append(shown.text);
    return texts;
}

void CScriptedUserInteraction::Clear()
{
    m_answers.clear();
    m_fileNames.clear();
    m_shown.clear();
}

void CScriptedUserInteraction::QueueFileNames(std::initializer_list<QString> names)
{
    m_fileNames.insert(m_fileNames.end(), names.begin(), names.end());
}

QString CScriptedUserInteraction::AskSaveFileName(const QString& title, const QString&, const QString&)
{
    // Logged with type MessageBoxType::Ok so save questions share the log with boxes; only the
    // title is kept, and the filter and suffix are ignored.
    m_shown.append({title, MessageBoxType::Ok});
    if (m_fileNames.empty())
        return {};
    QString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}
