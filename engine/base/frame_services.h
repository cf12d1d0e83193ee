#pragma once
// Services that live below the director in the library stack (the HTTP client) but must be
// driven from the main loop every frame register here; the director runs them in the frame's
// service phase, before its own pollers and posted tasks. Registrations last for the process
// (a director reset keeps them): they belong to process-wide services.
namespace engine {

using FrameService = void (*)();

// Adding the same function again does nothing.
void registerFrameService(FrameService service);
void unregisterFrameService(FrameService service);
// Runs every registered service once, in registration order (a service may unregister itself).
void runFrameServices();

}  // namespace engine
