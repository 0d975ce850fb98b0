/*
 * Checks a channel file held in memory and loads it into a ChannelDatabase in four stages: the
 * file header (size bounds, magic, section name, whole-file CRC), the model's config block, the
 * transponder block and the compressed service block. The block readers share a byte position
 * `pos` that each one moves past its own data, so they must run in that order. Each failure stops
 * the load and adds a message text from the set chosen by the reader's role. Progress goes to the
 * listener's status calls, and model detection may ask the listener for a model.
 */
#include "core/ChannelFileReader.h"

#include "core/ChannelFileFormat.h"
#include "core/Crc32.h"
#include "core/StreamCompressor.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace orbedit::core {

namespace {

// One text per kind of failure; `read` takes the main or the update set through `texts()`, chosen
// by role.
struct Texts {
    MessageText magic, name, crc, config, transponders, services, inflate, exception;
};

const Texts kMainTexts = {
    {"Erreur[2] : Mauvais format de fichier...!", "Erreur Fichier"},
    {"Erreur[3] : Mauvais format de fichier... !", "Erreur Fichier"},
    {"Erreur[4] : Mauvais CRC. Fichier corrompu!", "Erreur CRC"},
    {"Erreur: Fichier corrompu ou incompatible.", "Erreur Config"},
    {"Erreur[6] : Mauvaises données transponder.Fichier corrompu!", "Erreur Tp"},
    {"Erreur[7] : Mauvaises données service. Fichier corrompu!", "Erreur List"},
    {"Erreur[8] : Ne peut décompresser les data...!", "Erreur Decompression Error"},
    {"Problème lecture de fichier.", "Erreur Fichier"},
};

const Texts kUpdateTexts = {
    {"Erreur[2] : Mauvais format de fichier, Ceci n'est pas un fichier VORN!", "Erreur Fichier"},
    {"Erreur[3] : Mauvais format de fichier...!", "Erreur Fichier M.A.J"},
    {"Erreur[4] : Mauvais CRC, Fichier M.A.J corrompu!", "Erreur CRC"},
    {"Erreur[5] : Mauvaises données Config, Fichier M.A.J corrompu!", "Erreur Config"},
    {"Erreur[6] : Mauvaises données transpondeur, Le fichier M.A.J est corrompu!", "Erreur Tp"},
    {"Erreur[7] : Mauvaises données service, Fichier M.A.J corrompu!", "Erreur List"},
    {"Error[8] : Ne peut décompresser les data!", "Erreur décompression"},
    {"Probléme lecture du fichier M.A.J.", "Erreur Fichier M.A.J"},
};

const Texts& texts(DatabaseRole role) {
    return role == DatabaseRole::Main ? kMainTexts : kUpdateTexts;
}

// Reads `size` bytes at `pos`; bytes past the end of the file read as zero, like a short read into a cleared
// buffer. Returns whether all bytes were there.
bool readAt(std::span<const std::uint8_t> file, std::size_t pos, std::uint8_t* out, std::size_t size) {
    // Clearing first means a short read leaves zeros after the copied bytes. Example: a 100-byte
    // file with pos 90 and size 16 copies 10 bytes, leaves 6 zero and returns false.
    std::memset(out, 0, size);
    if (pos >= file.size()) {
        // Past the end nothing is copied, and only a zero-length request counts as complete.
        return size == 0;
    }
    const std::size_t n = file.size() - pos < size ? file.size() - pos : size;
    std::memcpy(out, file.data() + pos, n);
    return n == size;
}

} // namespace

// Returns the role's generic read-failure text, the same one `read` reports for a file outside the
// size bounds.
MessageText ChannelFileReader::readFailure(DatabaseRole role) {
    return texts(role).exception;
}

// For the main role every status line is shown. For the update role a line is shown only when
// `update` is true; the transponder block passes false there, which hides its lines on update
// loads.
void ChannelFileReader::status(const std::string& text, bool update) {
    if (m_role == DatabaseRole::Main || update) {
        m_listener.status(text);
    }
}

LoadResult ChannelFileReader::read(std::span<const std::uint8_t> file, ChannelDatabase& target) {
    const Texts& t = texts(m_role);
    LoadResult result;
    // No model's tables come near kMaxFileSize; a bigger input is not a channel file, whatever its CRC says.
    if (file.size() < format::kSectionHeaderSize || file.size() > format::kMaxFileSize) {
        result.messages.push_back(t.exception);
        return result;
    }
    // Only the first four bytes of the magic are compared.
    if (std::memcmp(file.data(), format::kMagic.data(), 4) != 0) {
        result.messages.push_back(t.magic);
        return result;
    }
    // The section name is the 16-byte field at offset 32, where sectionHeader writes it.
    const std::string name = readField(file.data() + 32, 16);
    if (name != "SER") {
        result.messages.push_back(t.name);
        return result;
    }
    // The length field is not consulted: the CRC covers everything up to the real end of the file.
    if (readBigEndian32(file.data() + 60) != crc32(file.subspan(64))) {
        result.messages.push_back(t.crc);
        return result;
    }

    ChannelDatabase* db = &target;
    // Model detection must come first, because the config size depends on the model. That size
    // decides where the transponder block starts, and the model also fixes the service capacity
    // used later.
    if (!detectModel(file, *db)) {
        result.messages.push_back(t.config);
        return result;
    }
    // Example: for a model whose config block is C bytes, the transponder section header starts at
    // 64 + C. Each block reader then moves pos past its 64-byte header and its data.
    std::size_t pos = format::kSectionHeaderSize + db->configOf().size();
    if (!readTransponderBlock(file, pos, *db)) {
        result.messages.push_back(t.transponders);
        return result;
    }
    if (!readServiceBlock(file, pos, *db, result)) {
        result.messages.push_back(t.services);
        return result;
    }
    result.ok = true;
    return result;
}

// Tries models 1, 2 and 3 in turn, reading the config block at offset 64 at that model's size. A
// value of 4 for m means every try failed and the listener must pick. A missing signature ends the
// search at once, since the signature is the first four bytes whatever the size.
bool ChannelFileReader::detectModel(std::span<const std::uint8_t> file, ChannelDatabase& db) {
    const bool main = m_role == DatabaseRole::Main;
    bool pickedByUser = false;
    int m = 1;
    for (;;) {
        if (m == 4) {
            // No model fits: the user picks one, after which only the signature decides.
            pickedByUser = true;
            const int button = m_listener.chooseModel();
            if (button == kModel1Button) {
                m = 1;
            } else if (button == kModel2Button) {
                m = 2;
            } else if (button == kModel3Button) {
                m = 3;
            } else {
                return false;
            }
        }
        const auto model = static_cast<ReceiverModel>(m);
        ConfigBlock config(model);
        // The return value is ignored. Bytes past the end of the file read as zero and then go
        // through the same signature and CRC checks.
        readAt(file, format::kSectionHeaderSize, config.bytes().data(), config.size());
        if (!config.hasSignature()) {
            status(main && m > 1 ? "Wrong Config Signature #" + std::to_string(m) : "Wrong Config Signature");
            return false;
        }
        status("Config Signature : OK");
        const bool crcOk = config.storedCrc() == config.computeCrc();
        if (main) {
            // Main role: the first model whose stored CRC matches is taken, and a model the user
            // picked is taken even when its CRC does not match.
            if (crcOk || pickedByUser) {
                status(m == 3 ? "Config CRC #3: OK" : "Config CRC: OK");
                // beginLoad receives the config block that passed, so the later block reads use
                // this model's sizes.
                db.beginLoad(model, std::move(config));
                return true;
            }
            status("Wrong CRC #" + std::to_string(m));
            ++m;
            continue;
        }
        // Update database: a pick of model 1 or 2 still needs a matching CRC; model 3 asks again.
        if (crcOk) {
            status("Config CRC : OK");
            db.beginLoad(model, std::move(config));
            return true;
        }
        if (m == 3) {
            status("Wrong CRC #3");
            m = 4;
            continue;
        }
        if (pickedByUser) {
            return false;
        }
        ++m;
    }
}

bool ChannelFileReader::readTransponderBlock(std::span<const std::uint8_t> file, std::size_t& pos,
                                             ChannelDatabase& db) {
    const bool main = m_role == DatabaseRole::Main;
    pos += format::kSectionHeaderSize;
    // The head after the section header holds the signature at 0, the CRC at 4, the version at 8
    // and the count at 10; the records follow it.
    std::uint8_t head[12];
    readAt(file, pos, head, sizeof head);
    const std::uint32_t storedCrc = readLe32(head + 4);
    const std::uint16_t version = readLe16(head + 8);
    const std::uint16_t count = readLe16(head + 10);
    if (std::memcmp(head, "-TSL", 4) != 0) {
        status("Wrong TP Signature", main);
        return false;
    }
    status("TP Signature : OK", main);
    if (version != format::kTransponderVersion) {
        status("Wrong TP DataBase Version", main);
        return false;
    }
    status("TP DataBase : OK", main);
    const std::size_t recordBytes = std::size_t{count} * TransponderRecord::kSize;
    // The file must hold the 12-byte head plus every record, and the count may not exceed
    // kMaxTransponders.
    if (count > kMaxTransponders || pos + 12 + recordBytes > file.size()) {
        status("Wrong TP DataBase Size", main);
        return false;
    }
    // The CRC starts at the version field and covers version, count and the records, which is what
    // the writer stores. Example: a count of 3 covers 4 + 3 × TransponderRecord::kSize bytes.
    if (crc32(0, file.data() + pos + 8, 4 + recordBytes) != storedCrc) {
        status("Wrong TP DataBase CRC", main);
        return false;
    }
    status("TP DataBase CRC : OK", main);
    if (count > 0) {
        // The records are copied in one memcpy over consecutive table entries; an empty block
        // copies nothing.
        std::memcpy(db.transponderTable().front().bytes.data(), file.data() + pos + 12, recordBytes);
    }
    // Slots from count onwards are reset, so nothing from earlier content survives past the new
    // count.
    std::fill(db.transponderTable().begin() + count, db.transponderTable().end(), TransponderRecord{});
    db.setTransponderCount(count);
    // pos now points at the service section header.
    pos += 12 + recordBytes;
    return true;
}

bool ChannelFileReader::readServiceBlock(std::span<const std::uint8_t> file, std::size_t& pos, ChannelDatabase& db,
                                         LoadResult& result) {
    pos += format::kSectionHeaderSize;
    std::uint8_t head[16];
    // The head after the section header holds the signature at 0, the CRC at 4, the compressed
    // length at 8, the version at 12 and the count at 14.
    readAt(file, pos, head, sizeof head);
    const std::uint32_t storedCrc = readLe32(head + 4);
    const std::uint32_t compressedLength = readLe32(head + 8);
    const std::uint16_t version = readLe16(head + 12);
    const std::uint16_t count = readLe16(head + 14);
    if (std::memcmp(head, "-SER", 4) != 0) {
        status("Wrong Service Signature");
        return false;
    }
    status("Service Signature : OK");
    if (version != format::kServiceVersion) {
        status("Wrong Service DataBase Version");
        return false;
    }
    status("Service DataBase : OK");
    // The tables hold at most the model's capacity; a stream for that many records can take at most zlib's bound.
    const std::size_t capacity = db.serviceCapacity();
    const std::size_t maxCompressed = compressBound(static_cast<uLong>(capacity * ServiceRecord::kSize));
    // The last test is written as a subtraction, and it runs only after pos + 16 is known to fit.
    // A huge compressedLength therefore cannot wrap the sum pos + 16 + compressedLength.
    if (count > capacity || compressedLength > maxCompressed || pos + 16 > file.size() ||
        compressedLength > file.size() - pos - 16) {
        status("Wrong Service DataBase Size");
        return false;
    }
    // The CRC covers the 8 bytes of compressed length, version and count, then the compressed
    // stream.
    if (crc32(0, file.data() + pos + 8, 8 + std::size_t{compressedLength}) != storedCrc) {
        status("Wrong Service DataBase CRC");
        return false;
    }
    status("Service DataBase CRC : OK");
    const auto compressed = file.subspan(pos + 16, compressedLength);
    // The output is exactly count records long and is written straight into the service table.
    const auto out = std::span<std::uint8_t>(db.serviceTable().front().bytes.data(), count * ServiceRecord::kSize);
    // On failure the table is cleared and the inflate text is added. `read` then adds the services
    // text too, which gives two messages.
    if (StreamCompressor::decompressInto(compressed, out) != 0) {
        db.clearServices();
        result.messages.push_back(texts(m_role).inflate);
        return false;
    }
    db.finishServiceLoad(count);
    pos += 16 + compressedLength;
    return true;
}

} // namespace orbedit::core
