#pragma once

#include "core/ChannelDatabase.h"
#include "core/Notice.h"
#include "core/ReceiverModel.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orbedit::core {

// The panel "Conversion Setting" (`PanConvert`) as plain data: one radio button per target model, the source model's
// hidden, none selected when it opens.
struct ConversionPanel {
    struct Option {
        std::string control; // `rgC1`, `rgC2`, `rgC3`
        std::string text;
        ReceiverModel model;
        bool visible = true;
    };

    std::string caption = "Conversion Setting";
    std::array<Option, 3> options;
    std::string applyText = " Convert";
    std::string cancelText = " Cancel ";
    std::optional<ReceiverModel> chosen;

    // The progress of a run: a stage text and one bar per table, each with its label ("Sat 12", "Tp 340",
    // "Channel 4999"). The buttons are off while it runs.
    struct Bar {
        std::string label;
        int value = 0;
        int maximum = 1;
    };
    std::string stageText;
    std::array<Bar, 3> bars{Bar{"Sat "}, Bar{"Tp "}, Bar{"Channel "}};
    bool running = false;

    static ConversionPanel forSource(ReceiverModel source);
};

// The tables of a conversion in the order of the panel's bars.
enum class ConversionTable { Satellites, Transponders, Services };
// Told how many records of a table are copied so far, out of how many; called from the converting thread.
using ConversionProgress = std::function<void(ConversionTable table, int done, int total)>;

struct ModelConversionReport {
    // What the target could not hold; both are dropped without a message.
    std::size_t droppedServices = 0;
    std::size_t droppedFavourites = 0;
};

struct ModelConversionResult : ModelConversionReport {
    // The converted main database: the target's empty file with the source's records copied in, normalised.
    ChannelDatabase database;
};

// Turns a channel database of one receiver model into one of another: services (up to the target's capacity),
// transponders, satellites and the five favourite lists, each field by the receiver's rules.
class ModelConversion {
public:
    // The panel's choice, else the target of the previous conversion of this run (ReceiverModel::None before the
    // first); no target means the conversion is cancelled.
    static std::optional<ReceiverModel> resolveTarget(std::optional<ReceiverModel> choice, ReceiverModel previous);

    // `source` is the update database as the loader read it (normalised or not: it is normalised on a copy first,
    // as the session's update database should be too). The result starts from the target's empty file loaded as
    // the main database.
    static ModelConversionResult convert(const ChannelDatabase& source, ReceiverModel target);
    // The same into `database`, whatever it held: its tables are reused rather than allocated again (the session
    // converts into its spare database and swaps it in). `database` must not be `source`.
    static ModelConversionReport convertInto(ChannelDatabase& database, const ChannelDatabase& source,
                                             ReceiverModel target, const ConversionProgress& progress = {});

    // Shown when no output name is free (every "convert_(i)" up to 1000 exists) or the output cannot be created:
    // the conversion stops and nothing is replaced.
    static Notice outputRefused();
};

} // namespace orbedit::core
