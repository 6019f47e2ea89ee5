package com.brightkin.pennyfield;

import java.util.ArrayList;
import java.util.List;

// Every call the game makes into this test host, as "Class.method(arg, ...)", in order.
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized void add(String cls, String method, Object... args) {
        StringBuilder b = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(", ");
            b.append(args[i]);
        }
        calls.add(b.append(')').toString());
    }

    public static synchronized List<String> calls() { return new ArrayList<>(calls); }

    public static synchronized int count(String call) {
        int n = 0;
        for (String c : calls) if (c.equals(call)) n++;
        return n;
    }

    public static synchronized void clear() { calls.clear(); }
}
