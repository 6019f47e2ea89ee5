// Engine-wide notifications by name: observers register a callback for a name, anyone posts it.
// Used for process events such as the drawing surface coming back ("event_come_to_foreground").
#pragma once

#include <functional>
#include <string>

namespace engine {

// Calls every observer of `name`, in the order they were added. Observers may add or remove others.
void postNotification(const std::string& name);
// Adds an observer; returns an id for removeObserver.
int addObserver(const std::string& name, std::function<void()> callback);
void removeObserver(int id);

}  // namespace engine
