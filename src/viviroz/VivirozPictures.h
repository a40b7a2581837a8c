#pragma once
#include <QPixmap>

// The small pictures of the molar marking frames, drawn here rather than
// shipped as files.
namespace VivirozPictures {

QPixmap molar();
// The molar marked for sealing, drawn over molar().
QPixmap markedMolar();
QPixmap tick();

} // namespace VivirozPictures
