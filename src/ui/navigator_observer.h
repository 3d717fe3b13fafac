#pragma once

class Route;

// Told of every change of a navigator's stack, after the change. The routes are valid only during
// the call: keep their names, not the pointers.
class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;

    // `route` was pushed on top of `previousRoute` (null for the first route).
    virtual void didPush(const Route *route, const Route *previousRoute) {}
    // `route` was popped; `previousRoute` is now on top.
    virtual void didPop(const Route *route, const Route *previousRoute) {}
    // `newRoute` took the place of `oldRoute`.
    virtual void didReplace(const Route *newRoute, const Route *oldRoute) {}
    // `route` was taken out; `previousRoute` was the route below it.
    virtual void didRemove(const Route *route, const Route *previousRoute) {}
};
