package app.playroom;

public final class R {
    public static final class string {
        public static final int app_name = 0x7f010000;
        public static final int leave_title = 0x7f010001;
        public static final int leave_yes = 0x7f010002;
        public static final int leave_no = 0x7f010003;
        public static final int saved = 0x7f010004;
        public static final int not_saved = 0x7f010005;
        public static final int nothing_to_save = 0x7f010006;
        public static final int nothing_to_share = 0x7f010007;
        public static final int share_title = 0x7f010008;
    }
}
