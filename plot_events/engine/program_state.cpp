/*
 * Builds the shared state: the library and folder from curPath, the variants client from
 * serviceHost.
 */
#include "plot_events/engine/program_state.h"

#include <utility>

namespace orbelline {

ProgramState::ProgramState(const QString &curPath, const QString &serviceHost,
                           std::unique_ptr<common::RandomSource> random)
    : curPath(curPath), library(curPath), random(std::move(random)), variants(serviceHost) {}

}  // namespace orbelline
