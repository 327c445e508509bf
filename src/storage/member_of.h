// SPDX-License-Identifier: MIT
// The class a pointer to member belongs to, for the layout tables that name an
// answer by its member and need the record or row it is read from.
#pragma once

template <typename T>
struct MemberOf;
template <typename C, typename F>
struct MemberOf<F C::*> {
    using type = C;
};
