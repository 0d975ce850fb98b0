#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QVector>

#include <random>

namespace orbedit::gui {

// Rows dragged between the general grids, the favourites grids, the bin and the update grids. A drag carries
// stable references (database, service slot) plus the row's name, never display text.
namespace servicerows {

inline const QString kMimeType = QStringLiteral("application/x-orbedit-service-rows");

// Grid ids: 1..5 favList1..5, 6 the recycle bin, 11 TVList, 12 RadioList, 21..25 m_favList1..5.
enum Grid : qint32 {
    FavList1 = 1,
    Bin = 6,
    TVList = 11,
    RadioList = 12,
    UpdateFavList1 = 21,
};

struct Row {
    qint32 slot = -1;     // service slot in its database; -1 for a placeholder
    qint32 satellite = 0; // satellite `index` of the service
    QByteArray name;      // raw 8-bit name as stored in the record
    friend bool operator==(const Row&, const Row&) = default;
};

struct Payload {
    qint32 database = 0;        // 0 main, 1 update
    qint32 sourceGrid = 0;      // Grid id
    QVector<qint32> sourceRows; // row numbers in the source grid, for moves
    QVector<Row> rows;
};

// A number drawn once per run that every payload of this process carries. Any program can offer data of our MIME
// type (another copy of the editor with another file, or one made up to plant rows); only our own drags carry
// this number, so nothing else is ever dropped into a list.
inline quint64 processToken() {
    static const quint64 token = [] {
        std::random_device random;
        return (static_cast<quint64>(random()) << 32) ^ random();
    }();
    return token;
}

inline QByteArray encode(const Payload& p) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << processToken() << p.database << p.sourceGrid << p.sourceRows << qint32(p.rows.size());
    for (const Row& r : p.rows) {
        out << r.slot << r.satellite << r.name;
    }
    return bytes;
}

// Returns false on malformed data and on data that does not come from a drag of this process.
inline bool decode(const QByteArray& bytes, Payload& p) {
    QDataStream in(bytes);
    quint64 token = 0;
    qint32 n = 0;
    in >> token >> p.database >> p.sourceGrid >> p.sourceRows >> n;
    if (in.status() != QDataStream::Ok || token != processToken() || n < 0 || n > 100000) {
        return false;
    }
    p.rows.clear();
    for (qint32 i = 0; i < n; ++i) {
        Row r;
        in >> r.slot >> r.satellite >> r.name;
        if (in.status() != QDataStream::Ok) {
            return false;
        }
        p.rows.push_back(r);
    }
    return true;
}

} // namespace servicerows
} // namespace orbedit::gui
