#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class CBZMsgList;
class CMessagePaste;

// The two lists of the paste dialog over the paste's entries: the clipboard
// messages ("Msg.#", "Copy Msg To", "Copy Msg Text") or the conversion of
// the selected ones ("Copy MsgNo", "Converted To").
class CMsgPasteModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class View { Clipboard, Conversion };

    CMsgPasteModel(const CMessagePaste& paste, const CBZMsgList& clipboard, View view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The entries changed (a new start number): the rows follow.
    void Refresh();

private:
    // Entry index of each row of the conversion list: the selected entries.
    void CollectRows();

    const CMessagePaste& m_paste;
    View m_view;
    // The active texts as the editor shows them, made once.
    QStringList m_texts;
    std::vector<int> m_rows;
};
