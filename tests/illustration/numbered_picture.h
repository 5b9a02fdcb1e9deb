#pragma once
#include <QImage>

namespace test_support {

// A 24-bit picture whose every pixel says where it stands: blue = column,
// green = row, red = 7, so a test can tell which source pixel landed where.
inline QImage numberedPicture(int w, int h) {
    QImage img(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uchar *p = img.scanLine(y) + x * 3;
            p[0] = uchar(x), p[1] = uchar(y), p[2] = 7;
        }
    return img;
}

}  // namespace test_support
