// The platform layer: narrow interfaces to the outside services the game talks to, and the
// local implementations that stand in for them on the desktop.
namespace platform {}
