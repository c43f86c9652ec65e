#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>

// The value width of each tag, read from the tag database image the editor
// wrote (command 97): what a monitored tag's value takes in a reply.
struct SimTagWidth {
    quint8 dataType = 0;
    quint8 width = 0;
};

// Tags up to the first expression tag: an expression's compiled bytes carry
// no length of their own, so what follows them cannot be found.
std::map<quint16, SimTagWidth> SimTagWidthsOf(const QByteArray& tagDatabaseImage);
