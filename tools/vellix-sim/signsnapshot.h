#pragma once

#include <QImage>
#include <QString>

class CSignFace;

// The sign's face as a picture: each LED a round dot of 4 × 4 pixels.
QImage SignFaceImage(const CSignFace& face);
// Writes the face as a PNG, replacing the file whole; false when it cannot.
bool SaveSignFace(const CSignFace& face, const QString& path);
