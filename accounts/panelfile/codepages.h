#pragma once

#include <QByteArrayView>
#include <QString>

namespace accounts {

// The 8-bit Windows code pages panel texts can be decoded from: 874 and
// 1250 to 1258.
bool isPanelCodePage(int codePage);

// Turns 8-bit text into characters by the code page; an unknown page reads
// as 1252 (Western). Codes a page leaves unassigned stay as they are.
QString decodeCodePage(QByteArrayView bytes, int codePage);

} // namespace accounts
