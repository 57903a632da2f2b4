#include "TImage.h"

namespace toolkit {

TImage::TImage(const QPixmap& picture, QWidget* parent) : TLabelControl(parent) { setPixmap(picture); }

} // namespace toolkit
