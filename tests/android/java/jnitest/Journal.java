package jnitest;

import java.util.ArrayList;
import java.util.List;

/** What the stand-ins were asked, one line per call, in order. */
public final class Journal {
    private static final List<String> lines = new ArrayList<>();
    private static int objects;

    private Journal() {}

    public static synchronized void add(String line) { lines.add(line); }

    /** The lines since the last take. */
    public static synchronized String[] take() {
        String[] out = lines.toArray(new String[0]);
        lines.clear();
        return out;
    }

    /** Numbers for the stand-in objects, from 1 after each reset. */
    public static synchronized int nextId() { return ++objects; }

    public static synchronized void reset() {
        lines.clear();
        objects = 0;
    }
}
