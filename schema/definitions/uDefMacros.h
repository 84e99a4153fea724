// Shorthand of the step data files; include it only there, right before the data.
#define OP(o) TDefToken{TDefTag::Op, static_cast<std::uint16_t>(TDefOp::o)}
#define IF_CREATED TDefToken{TDefTag::IfCreated}
#define T(s) TDefToken{TDefTag::Text, 0, 0, s}
#define N(n) TDefToken{TDefTag::Number, 0, n}
#define C(c) TDefToken{TDefTag::Column, static_cast<std::uint16_t>(TFldDf::fd##c)}
#define END TDefToken{TDefTag::End}
#define DT(s) TDefToken{TDefTag::DefaultText, 0, 0, s}
#define DI(n) TDefToken{TDefTag::DefaultInteger, 0, n}
#define DC(n) TDefToken{TDefTag::DefaultCurrency, 0, n}
