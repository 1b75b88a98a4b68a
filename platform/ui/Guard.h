// The guard around every handler the layer connects: no exception crosses Qt's event loop.
//
// An rtl::Exception or std::exception that leaves a guarded handler goes to Application.HandleException
// (the program's OnException, or an error box) and the loop goes on, as the class library's message loop
// does. Handlers are connected with ui::Connect instead of QObject::connect:
//     ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmMain::btnOKClick);
//     ui::Connect(timer, &QTimer::timeout, this, [this] { Tick(); });
// A member handler may take fewer arguments than the signal carries, as with QObject::connect.
#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// Runs action; an exception that leaves it is handed to Application.HandleException.
void Guard(const std::function<void()>& action);

namespace detail {

template <typename F>
struct GuardedFunctor {
    F f;
    // SFINAE on the call keeps Qt's argument-count deduction working for functors that take fewer
    // arguments than the signal.
    template <typename... A>
    auto operator()(A&&... a) -> decltype(void(std::declval<F&>()(std::forward<A>(a)...))) {
        Guard([&] { f(std::forward<A>(a)...); });
    }
};

template <typename C, typename R, typename... Args>
auto GuardMember(C* object, R (C::*handler)(Args...)) {
    return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}

template <typename C, typename R, typename... Args>
auto GuardMember(const C* object, R (C::*handler)(Args...) const) {
    return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}

}  // namespace detail

// Connects signal to a member handler of receiver, guarded.
template <typename Sender, typename Signal, typename Receiver, typename C, typename R, typename... Args>
QMetaObject::Connection Connect(Sender* sender, Signal signal, Receiver* receiver, R (C::*handler)(Args...)) {
    return QObject::connect(sender, signal, receiver, detail::GuardMember(static_cast<C*>(receiver), handler));
}

// Connects signal to a functor whose lifetime is bound to context, guarded.
template <typename Sender, typename Signal, typename F,
          typename = std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<F>>>>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, F&& functor) {
    return QObject::connect(sender, signal, context, detail::GuardedFunctor<std::decay_t<F>>{std::forward<F>(functor)});
}

}  // namespace ui
