package jnitest;

/** Keeps the last string it was given, for checking how text crosses the bridge. */
public final class Echo {
    public static String last = "";
    public static String lastCodePoints = "";

    private Echo() {}

    public static void remember(String s) {
        last = s;
        StringBuilder b = new StringBuilder();
        s.codePoints().forEach(cp -> b.append(b.length() == 0 ? "" : " ").append(Integer.toHexString(cp)));
        lastCodePoints = b.toString();
    }

    public static void fail(String message) { throw new IllegalStateException(message); }
}
