package android.content;

import java.util.LinkedHashMap;
import java.util.Map;

import jnitest.Journal;

/**
 * A desktop stand-in for Android's class of this name: the members a share uses, with
 * Android's values for the constants and the same overloads of putExtra, so that the bridge
 * has to pick the one a Java call would. Every call goes to the Journal.
 */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";

    private final int id = Journal.nextId();
    private String action;
    private String type;
    private final Map<String, Object> extras = new LinkedHashMap<>();

    public Intent() { Journal.add("new " + this); }

    private Intent(boolean quiet) {}

    public Intent setAction(String action) {
        this.action = action;
        Journal.add(this + ".setAction(" + action + ")");
        return this;
    }

    public Intent setType(String type) {
        this.type = type;
        Journal.add(this + ".setType(" + type + ")");
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        Journal.add(this + ".putExtra(String, String)(" + name + ", " + value + ")");
        return this;
    }

    public Intent putExtra(String name, CharSequence value) {
        extras.put(name, value);
        Journal.add(this + ".putExtra(String, CharSequence)(" + name + ", " + value + ")");
        return this;
    }

    public Intent putExtra(String name, Object value) {
        extras.put(name, value);
        Journal.add(this + ".putExtra(String, Object)(" + name + ", " + value + ")");
        return this;
    }

    public Intent putExtra(String name, int value) {
        extras.put(name, value);
        Journal.add(this + ".putExtra(String, int)(" + name + ", " + value + ")");
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(true);
        chooser.action = ACTION_CHOOSER;
        chooser.extras.put(EXTRA_INTENT, target);
        chooser.extras.put(EXTRA_TITLE, title);
        Journal.add("Intent.createChooser(" + target + ", " + title + ") = " + chooser);
        return chooser;
    }

    /** Everything the intent holds, nested intents included. */
    public String describe() {
        StringBuilder b = new StringBuilder(toString()).append("{action=").append(action);
        if (type != null) b.append(", type=").append(type);
        for (Map.Entry<String, Object> e : extras.entrySet()) {
            Object v = e.getValue();
            b.append(", ").append(e.getKey()).append('=')
                .append(v instanceof Intent ? ((Intent) v).describe() : String.valueOf(v));
        }
        return b.append('}').toString();
    }

    @Override
    public String toString() { return "Intent#" + id; }
}
