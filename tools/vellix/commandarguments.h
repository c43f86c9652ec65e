#pragma once

#include <QString>
#include <QStringList>

// Takes "--name VALUE" out of arguments; empty when it is not there.
QString TakeOption(QStringList& arguments, const QString& name);
// Takes every "--name" out of arguments; whether there was one.
bool TakeFlag(QStringList& arguments, const QString& name);
