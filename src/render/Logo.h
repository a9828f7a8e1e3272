#pragma once
// The program's logo: a small refrigerant tree (outdoor unit, joints, three indoor units) beside
// the word "Velisk". Painted, never loaded, so the report header's Logo.bmp, the user guide's
// title page and anything else that shows it agree.
#include <QImage>
#include <QRectF>

class QPainter;

// Paints the logo into area, keeping its proportions (about 3.2 : 1), centred vertically and
// aligned left.
void PaintLogo(QPainter& painter, const QRectF& area);

// The logo on white, nWidth × nWidth/3.2 pixels (Logo.bmp of the program folder).
QImage LogoImage(int nWidth = 360);
