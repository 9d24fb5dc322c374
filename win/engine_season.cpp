#include "engine_season.hpp"

namespace velt::win {

season_maker engine_maker(const edition& ed, host& hs) {
    return [ed, &hs](frontend& fe) -> std::unique_ptr<season> {
        return std::make_unique<engine_season>(ed, fe, hs);
    };
}

}  // namespace velt::win
