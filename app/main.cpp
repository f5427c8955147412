/*
 * Turns argv into options and runs the session, returning its exit status.
 */
#include "options.hpp"
#include "session.hpp"

int main(int argc, char** argv) {
    int exit_code = 0;
    auto options = app::parse_options(argc, argv, exit_code);
    if (!options) return exit_code;
    return app::run_session(*options);
}
