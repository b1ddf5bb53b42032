// The statistics grid's columns and the cell alignments the window uses.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace tagmetry {

// The statistics columns (see ConformanceCells.h): title, width.
inline const std::vector<std::pair<QString, int>>& StatsColumns() {
  static const std::vector<std::pair<QString, int>> columns = {
      {QStringLiteral("Tags"), 90},    {QStringLiteral("Flag"), 30},   {QStringLiteral("Occur"), 60},
      {QStringLiteral("Allowed"), 56}, {QStringLiteral("Status"), 70}, {QStringLiteral("Count"), 60},
      {QStringLiteral("Size"), 60},    {QStringLiteral("Total"), 63}};
  return columns;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The statistics columns' cells, their titles aligned alike.
inline const std::vector<Qt::Alignment>& StatsAlignment() {
  static const std::vector<Qt::Alignment> align = {kLeft, kCentre, kCentre, kCentre,
                                                   kLeft, kRight,  kCentre, kRight};
  return align;
}

}  // namespace tagmetry
