/*
 * Turns the face's painted LED pixels into an image and writes it out as a PNG.
 */
#include "tools/vellix-sim/signsnapshot.h"

#include <QSaveFile>

#include "tools/vellix-sim/signface.h"

QImage SignFaceImage(const CSignFace& face)
{
    LedPixels pixels;
    face.Paint(pixels);
    const QImage view(reinterpret_cast<const uchar*>(pixels.argb.data()), pixels.width, pixels.height,
                      qsizetype(pixels.width) * 4, QImage::Format_ARGB32);
    return view.copy();  // the pixels go when this returns
}

bool SaveSignFace(const CSignFace& face, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    return file.open(QIODevice::WriteOnly) && SignFaceImage(face).save(&file, "PNG") && file.commit();
}
