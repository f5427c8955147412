/*
 * Gathers the registration of each game area behind one call, so a component type added inside an
 * area needs no change here, while a new area needs its own line.
 */
#include "register_components.hpp"

#include "calendar/register_calendar.hpp"
#include "collection/register_collection.hpp"
#include "flow/register_flow.hpp"
#include "frontend/register_frontend.hpp"
#include "gameplay/register_behaviours.hpp"
#include "gameplay/register_gameplay.hpp"
#include "services/register_services.hpp"

namespace game {

void register_components() {
    register_gameplay_components();
    register_behaviours();
    register_flow_components();
    register_services_components();
    register_frontend_components();
    register_collection_components();
    register_calendar_components();
}

}  // namespace game
