// Statements of the program's views and procedures, as the schema upgrade runs them
// ("%s" places filled with sample category texts).
#pragma once

#include <string>
#include <vector>

namespace jet::test {

// Pairs a view or procedure name with the statement that creates it. The name points at a string
// literal, so an entry owns only its sql.
struct ViewText {
    const char* name;
    // May hold "%s" places, which fill must replace before the statement runs.
    std::string sql;
};

// Replaces the "%s" places of s with texts, in order and one text per place. Each search starts
// from the beginning, because the earlier places are already gone. Extra texts are ignored once no
// place is left, and places beyond the texts stay as they are: "a %s b %s" with {"X"} gives "a X b
// %s". s is taken by value, so the caller's text is unchanged.
inline std::string fill(std::string s, const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        auto p = s.find("%s");
        if (p == std::string::npos)
            break;
        // Replaces only the two characters of "%s" and leaves the rest of s in place.
        s.replace(p, 2, t);
    }
    return s;
}

// Returns a fresh list on each call, in a fixed order. Five entries carry "%s" places for category
// texts, one per union arm: DeviceCost has one, WorkPost and MaterialPost two each, PersonPost
// three and DebtView four.
inline std::vector<ViewText> viewTexts() {
    std::vector<ViewText> v;
    // Left joins Posts to the bracketed Currency, so posts without a currency stay. IIf turns the
    // Active and Commited booleans into "+" or "-", which the views built on top of this one test
    // with Active = "+".
    v.push_back(
        {"PostView",
         R"jet(Create view PostView as SELECT Posts.Name_Post, Posts.Amount, Posts.Unit, Posts.Required, Posts.Plan, Posts.Cost, Currency.Name_Currency, Posts.Summa, Posts.Comments, Posts.NDate, IIf(Posts.Active,"+","-") AS Active, IIf(Posts.Commited,"+","-") AS Commited, Posts.ID_Post, Currency.ID_Currency FROM Posts LEFT JOIN [Currency] ON Posts.ICurrency = Currency.ID_Currency;)jet"});
    // DevType joins Type, then " ," and Mark, each guarded by IsNull so that a missing part adds
    // an empty text. Type "X" with no Mark gives "X", and no Type with Mark "M" gives " ,M".
    v.push_back(
        {"DevTypeView",
         R"jet(Create view DevTypeView as SELECT DevType.Type, DevType.Mark, (IIf(IsNull(DevType.Type),"",DevType.Type)+ IIf(IsNull(DevType.Mark),""," ,"+DevType.Mark)) AS DevType, Makers.Name_Maker, DevType.Srok, DevType.Comments, DevType.ID_DevType, Makers.ID_Maker FROM DevType LEFT JOIN Makers ON DevType.IMaker = Makers.ID_Maker;)jet"});
    // The two right joins keep every DeviceObject row, whether or not a device or post is found.
    // ObjectTree then adds the object's Path as Title and its ID as ID_Object, and a left join
    // adds the person. The device fields come from DeviceView, which deviceViewText builds.
    v.push_back(
        {"DeviceObjectView",
         R"jet(CREATE VIEW DeviceObjectView as SELECT ObjectTree.Path AS Title, DeviceView.ANumber, DeviceView.ZNumber, DeviceView.Type, DeviceView.Mark, DeviceView.DevType, DeviceView.Device, PostView.Name_Post, PersonView.FIO, PersonView.Name_PersonStatus, DeviceObject.Period, DeviceObject.Amort, PostView.Amount, PostView.Unit, PostView.Cost, PostView.Name_Currency, PostView.Summa, PostView.Comments, PostView.Active, PostView.Commited, PostView.NDate, ObjectTree.ID AS ID_Object, PostView.ID_Post, PostView.ID_Currency, DeviceObject.ID_DeviceObject, DeviceView.ID_Device, DeviceView.ID_DevType, PersonView.ID_Person, PersonView.ID_PersonList FROM ((PostView RIGHT JOIN (DeviceView RIGHT JOIN DeviceObject ON DeviceView.ID_Device = DeviceObject.IDevice) ON PostView.ID_Post = DeviceObject.IPost) LEFT JOIN ObjectTree ON DeviceObject.IObject = ObjectTree.ID) LEFT JOIN PersonView ON DeviceObject.IPerson = PersonView.ID_Person;)jet"});
    // Its one "%s" becomes the Category text of every row, and only rows whose Active text is "+"
    // are read.
    v.push_back(
        {"DeviceCost",
         R"jet(Create view DeviceCost as SELECT ID_Post, ID_Currency, Name_Post, "" as ExtInfo, Cost, Unit, Name_Currency, "%s" AS Category FROM DeviceObjectView WHERE Active="+";)jet"});
    // The first union arm puts WorkView figures in the Work columns with 0.0 in the Person ones,
    // and the second does the reverse, so the group sums each side separately. Inside the grouped
    // select, Rest, the averages and MarkUp read aliases made earlier in the same list. Each
    // average divides by an iif that turns a zero total into null. The outer select turns every
    // 0.0 into null: work of 15 against person work of 15 shows Rest as null, not 0. The derived
    // table uses the [...]. AS T form.
    v.push_back(
        {"PivotWorkRest",
         R"jet(Create view PivotWorkRest as SELECT ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, iif(WorkAmountSum=0.0,null,WorkAmountSum) AS WorkAmountSum, iif(PersonWorkAmountSum=0.0,null ,PersonWorkAmountSum ) AS PersonWorkAmountSum, iif(Rest=0.0,null,Rest) AS Rest, iif(WorkSumma=0.0, null,WorkSumma) AS WorkSumma, iif(PersonWorkSumma=0.0,null,PersonWorkSumma) AS PersonWorkSumma, iif(WorkCostAvg=0.0,null,WorkCostAvg) AS WorkCostAvg, iif(PersonWorkCostAvg=0.0,null,PersonWorkCostAvg) AS PersonWorkCostAvg, iif(MarkUp=0.0,null,MarkUp) AS MarkUp FROM (SELECT T.ID_Currency, T.ID_Object, T.Title AS Title, T.Name_Post AS Name_Post, T.Unit AS Unit, T.Name_Currency AS Name_Currency, Sum(T.WorkAmount) AS WorkAmountSum, Sum(T.PersonWorkAmount) AS PersonWorkAmountSum, WorkAmountSum-PersonWorkAmountSum AS Rest, Sum(T.WorkSum) AS WorkSumma, Sum(T.PersonWorkSum) AS PersonWorkSumma, WorkSumma/iif(WorkAmountSum=0.0,null,WorkAmountSum) AS WorkCostAvg, PersonWorkSumma/iif(PersonWorkAmountSum=0.0,null,PersonWorkAmountSum) AS PersonWorkCostAvg, WorkCostAvg - PersonWorkCostAvg AS MarkUp FROM [SELECT  ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, Amount as WorkAmount, 0.0 as PersonWorkAmount, Summa as WorkSum, 0.0 as PersonWorkSum, Cost as WorkCost, 0.0 as PersonWorkCost from WorkView where Active = "+" UNION ALL SELECT  ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, 0.0 as WorkAmount, Amount as PersonWorkAmount, 0.0 as WorkSum, Summa as PersonWorkSum, 0.0 as WorkCost, Cost as PersonWorkCost from PersonWorkView Where Active = "+" ]. AS T GROUP BY T.ID_Object, T.Title, T.Name_Post, T.Unit, T.Name_Currency, T.ID_Currency );)jet"});
    // Has the same shape over SupplyView and RasMatView, with the derived table in parentheses.
    // Here MarkUp is RasMatCostAvg minus SupplyCostAvg, so supply at an average of 10 and RasMat
    // at 12 give 2.
    v.push_back(
        {"PivotMaterialRest",
         R"jet(Create view PivotMaterialRest as SELECT ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, iif(SupplyAmountSum=0.0,null,SupplyAmountSum) AS SupplyAmountSum, iif(RasMatAmountSum=0.0,null ,RasMatAmountSum ) AS RasMatAmountSum, iif(Rest=0.0,null,Rest) AS Rest, iif(SupplySumma=0.0,null,SupplySumma) AS SupplySumma, iif(RasMatSumma=0.0,null,RasMatSumma) AS RasMatSumma, iif(SupplyCostAvg=0.0,null,SupplyCostAvg) AS SupplyCostAvg, iif(RasMatCostAvg=0.0,null,RasMatCostAvg) AS RasMatCostAvg, iif(MarkUp=0.0,null,MarkUp) AS MarkUp FROM (SELECT T.ID_Currency, T.ID_Object, T.Title AS Title, T.Name_Post AS Name_Post, T.Unit AS Unit, T.Name_Currency AS Name_Currency, Sum(T.SupplyAmount) AS SupplyAmountSum, Sum(T.RasMatAmount) AS RasMatAmountSum, SupplyAmountSum-RasMatAmountSum AS Rest, Sum(T.SupplySum) AS SupplySumma, Sum(T.RasMatSum) AS RasMatSumma, SupplySumma/iif(SupplyAmountSum=0.0,null,SupplyAmountSum) AS SupplyCostAvg, RasMatSumma/iif(RasMatAmountSum=0.0,null,RasMatAmountSum) AS RasMatCostAvg, RasMatCostAvg-SupplyCostAvg AS MarkUp FROM (SELECT  ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, Amount as SupplyAmount, 0.0 as RasMatAmount, Summa as SupplySum, 0.0 as RasMatSum, Cost as SupplyCost, 0.0 as RasMatCost from SupplyView Where Active = "+" UNION ALL SELECT  ID_Currency, ID_Object, Title, Name_Post, Unit, Name_Currency, 0.0 as SupplyAmount, Amount as RasMatAmount, 0.0 as SupplySum, Summa as RasMatSum, 0.0 as SupplyCost, Cost as RasMatCost from RasMatView Where Active = "+" ) AS T GROUP BY T.ID_Object, T.Title, T.Name_Post, T.Unit, T.Name_Currency, T.ID_Currency );)jet"});
    // Groups nothing. Each Pays row keeps Summa when Pays.Incoming holds and negates it otherwise,
    // so 100 becomes -100.
    v.push_back(
        {"PivotPaysRest",
         R"jet(Create view PivotPaysRest as SELECT ObjectTree.Path AS Title, PostView.Name_Post, PersonView.Name_PersonStatus, PersonView.FIO, iif( Pays.Incoming, PostView.Summa, -PostView.Summa ) AS Summa, PostView.Name_Currency, PostView.Comments, PostView.NDate, PostView.Active, PostView.Commited, PostView.ID_Currency, ObjectTree.ID AS ID_Object, PersonView.ID_Person, PersonView.ID_PersonList, PersonView.ID_PersonStatus, PostView.ID_Post FROM ((Pays LEFT JOIN PostView ON Pays.IPost = PostView.ID_Post) LEFT JOIN PersonView ON Pays.IPerson = PersonView.ID_Person) LEFT JOIN ObjectTree ON Pays.IObject = ObjectTree.ID;)jet"});
    // The three "%s" places are the Category texts of the PayView, PersonWorkView and
    // DeviceObjectView arms, in that order. The first and third arms negate Summa. A union all
    // takes its column names from its first arm, so the unaliased -Summa of the third arm still
    // lands in Summa.
    v.push_back(
        {"PersonPost",
         R"jet(Create view PersonPost as select * from ( SELECT ID_Post, ID_Currency, Name_Post, FIO, -Summa as Summa, Name_Currency,  "%s" as Category, Commited FROM PayView Where Active = "+" UNION ALL select ID_Post, ID_Currency, Name_Post, FIO, Summa, Name_Currency, "%s" as Category, Commited from PersonWorkView Where Active = "+" UNION ALL select ID_Post, ID_Currency, Name_Post, FIO, -Summa, Name_Currency, "%s" as Category, Commited from DeviceObjectView Where Active = "+" );)jet"});
    // Mat is built like DevTypeView's DevType: Name_Material, then " ," and Mark_Material, with
    // each part empty when null.
    v.push_back(
        {"MaterialView",
         R"jet(Create view MaterialView as SELECT Materials.Name_Material, Materials.Mark_Material, (IIf(IsNull(Materials.Name_Material),"", Materials.Name_Material)+IIf(IsNull(Materials.Mark_Material),"", " ,"+Materials.Mark_Material)) AS Mat, Materials.Consumption, Makers.Name_Maker, Materials.Consumption, Materials.SrokGod, Materials.SrokSlu, Materials.Comments, Materials.ID_Material, Makers.ID_Maker FROM Materials LEFT JOIN Makers ON Materials.IMaker = Makers.ID_Maker;)jet"});
    // Starts from Supply and reaches state, object, material and post by left joins only, so every
    // supply row appears even when all four lookups miss.
    v.push_back(
        {"SupplyView",
         R"jet(Create view SupplyView as SELECT ObjectTree.Path AS Title, PostView.Name_Post, MaterialView.Name_Material, MaterialView.Mark_Material, MaterialView.Mat, Supply.Vendor, SupplyState.Name_SupplyState, MaterialView.Consumption, Supply.S, Supply.AskDate, Supply.SetDate, Supply.BuyDate, PostView.Amount, PostView.Unit, PostView.Cost, PostView.Summa, PostView.Name_Currency, PostView.Active, PostView.Commited, PostView.NDate, PostView.Comments, PostView.Required, PostView.Plan, Supply.ID_Supply, MaterialView.ID_Material, SupplyState.ID_SupplyState, ObjectTree.ID AS ID_Object, PostView.ID_Post, PostView.ID_Currency FROM (((Supply LEFT JOIN SupplyState ON Supply.IState = SupplyState.ID_SupplyState) LEFT JOIN ObjectTree ON Supply.IObject = ObjectTree.ID) LEFT JOIN MaterialView ON Supply.IMaterial = MaterialView.ID_Material) LEFT JOIN PostView ON Supply.IPost = PostView.ID_Post;)jet"});
    // Exposes IExplicElem as ID_ExplicElem, the column that ExplicView's subqueries match on.
    // Every ExplicParams row appears, with null names when its dimention or that dimention's
    // parameter is missing.
    v.push_back(
        {"ExplicParamView",
         R"jet(Create view ExplicParamView as SELECT Parameters.Name_Parameter, Dimentions.Name_Dimention, ExplicParams.Value_ExplicParam, ExplicParams.IExplicElem AS ID_ExplicElem, ExplicParams.ID_ExplicParam, Dimentions.ID_Dimention, Parameters.ID_Parameter FROM (ExplicParams LEFT JOIN Dimentions ON ExplicParams.IDimention = Dimentions.ID_Dimention) LEFT JOIN [Parameters] ON Dimentions.IParameter = Parameters.ID_Parameter;)jet"});
    // Uses an inner join, so only dimentions with a matching parameter appear, and only parameters
    // with at least one dimention.
    v.push_back(
        {"ParamView",
         R"jet(Create view ParamView as SELECT Parameters.Name_Parameter, Dimentions.Name_Dimention, Parameters.ID_Parameter, Dimentions.ID_Dimention FROM [Parameters] INNER JOIN Dimentions ON Parameters.ID_Parameter = Dimentions.IParameter;)jet"});
    // The inner join with ObjectTree drops elements whose object is missing, while the post is
    // optional. Each ext column is a correlated subquery that sums, after Cdbl, this element's
    // values for one ID_Dimention, and it is named after that ID. An element with no such value
    // gets null, since Sum over no rows gives null.
    v.push_back(
        {"ExplicView",
         R"jet(Create view ExplicView as SELECT ObjectTree.Path AS Title, Explication.Name_ExplicElem, PostView.Name_Post, Explication.Kind_ExplicElem, Explication.ClassName_ExplicElem, Explication.Cycled_ExplicElem, Explication.BadgePicIndex, Explication.ImageFile, Explication.X_ExplicElem, Explication.Y_ExplicElem, PostView.Amount, PostView.Unit, PostView.Cost, PostView.Name_Currency, PostView.Summa, PostView.Comments, PostView.NDate, PostView.Active, PostView.Commited, Explication.IObject AS ID_Object, Explication.ID_ExplicElem, PostView.ID_Post, PostView.ID_Currency, Explication.Calculation, (select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and ExplicParamView.ID_Dimention = 58 ) AS ext58, (select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and ExplicParamView.ID_Dimention = 61 ) AS ext61, (select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and ExplicParamView.ID_Dimention = 65 ) AS ext65, (select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and ExplicParamView.ID_Dimention = 28 ) AS ext28, (select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and ExplicParamView.ID_Dimention = 11 ) AS ext11 FROM (Explication INNER JOIN ObjectTree ON Explication.IObject = ObjectTree.ID) LEFT JOIN PostView ON Explication.IPost = PostView.ID_Post;)jet"});
    // Category is the element's name here rather than a "%s" place, and ExtInfo is its kind. Only
    // rows whose Active text is "+" are read.
    v.push_back(
        {"ExplicCost",
         R"jet(Create view ExplicCost as SELECT ID_Post, ID_Currency, Title, Name_Post, ExplicView.Kind_ExplicElem AS ExtInfo,Cost, Unit, Name_Currency, Name_ExplicElem AS Category FROM ExplicView WHERE Active="+";)jet"});
    // Uses left joins only, so works without an object or post stay, with Title and ID_Object
    // null. The object's Path becomes Title.
    v.push_back(
        {"WorkView",
         R"jet(Create view WorkView as SELECT ObjectTree.Path AS Title, PostView.Name_Post, Works.BeginDate, Works.EndDate, Works.PersonAmountU, Works.PersonAmountH, PostView.Amount, PostView.Required, PostView.Plan, PostView.Unit, PostView.Cost, PostView.Name_Currency, PostView.Summa, PostView.Active, Works.ImageFile, Works.Completion, PostView.Commited, PostView.NDate, PostView.Comments, Works.ID_Work, ObjectTree.ID AS ID_Object, PostView.ID_Post, PostView.ID_Currency FROM (Works LEFT JOIN ObjectTree ON Works.IObject=ObjectTree.ID) LEFT JOIN PostView ON Works.IPost=PostView.ID_Post;)jet"});
    // WorkView's Name_Post is renamed Name_Work, so the person work's own post can keep the name
    // Name_Post. Title and ID_Object come through the work.
    v.push_back(
        {"PersonWorkView",
         R"jet(Create view PersonWorkView as SELECT WorkView.Title, WorkView.Name_Post AS Name_Work, PostView.Name_Post, PersonWork.Name_PersonWork, PersonView.FIO, PersonView.Name_PersonStatus, PostView.Amount, PostView.Required, PostView.Plan, PostView.Unit, PostView.Cost, PostView.Summa, PostView.Name_Currency, PostView.Active, PostView.Commited, PostView.NDate, PostView.Comments, WorkView.ID_Work, PostView.ID_Currency, PersonWork.ID_PersonWork, PersonView.ID_Person, PersonView.ID_PersonList, WorkView.ID_Object, PostView.ID_Post FROM ((PersonWork LEFT JOIN PersonView ON PersonWork.IPerson = PersonView.ID_Person) LEFT JOIN WorkView ON PersonWork.IWork = WorkView.ID_Work) LEFT JOIN PostView ON PersonWork.IPost = PostView.ID_Post;)jet"});
    // Has two "%s" places, the WorkView arm's Category and then the PersonWorkView arm's. Only the
    // second arm fills ExtInfo, with the person work's name.
    v.push_back(
        {"WorkPost",
         R"jet(Create view WorkPost as select * from (SELECT ID_Post, ID_Currency, Name_Post, "" as ExtInfo, Cost, Unit, Name_Currency, "%s" as Category FROM WorkView Where Active = "+" UNION ALL select ID_Post, ID_Currency, Name_Post, Name_PersonWork as ExtInfo, Cost, Unit, Name_Currency, "%s" as Category from PersonWorkView Where Active = "+");)jet"});
    // Has two "%s" places, for the RasMatView arm and then the SupplyView arm.
    v.push_back(
        {"MaterialPost",
         R"jet(Create view MaterialPost as select * from (SELECT ID_Post, ID_Currency, Name_Post, "" as ExtInfo, Cost, Unit, Name_Currency,  "%s" as Category FROM RasMatView Where Active = "+" UNION ALL select ID_Post, ID_Currency, Name_Post, "" as ExtInfo, Cost, Unit, Name_Currency, "%s" as Category from SupplyView Where Active = "+" );)jet"});
    // The person's FIO serves as Category, so no "%s" place is needed.
    v.push_back(
        {"PersonCost",
         R"jet(Create view PersonCost as SELECT ID_Post, ID_Currency, Title, Name_Post, "" AS ExtInfo, Cost, Unit, Name_Currency, FIO AS Category FROM PersonView WHERE Active="+";)jet"});
    // Has four "%s" places, one per arm, in the order PayView, IncomingView, PersonWorkView,
    // DeviceObjectView. The PayView and DeviceObjectView arms negate Summa, so a payment of 50
    // appears as -50.
    v.push_back(
        {"DebtView",
         R"jet(Create view DebtView as SELECT * FROM (SELECT ID_Object, Title, ID_Post, ID_Currency, Name_Post, FIO, Name_PersonStatus, -Summa as Summa, Name_Currency, "%s" as Category, NDate, Commited FROM PayView Where Active = "+" UNION ALL SELECT ID_Object, Title, ID_Post, ID_Currency, Name_Post, FIO, Name_PersonStatus, Summa as Summa, Name_Currency, "%s" as Category, NDate, Commited FROM IncomingView Where Active = "+" UNION ALL select ID_Object, Title, ID_Post, ID_Currency, Name_Post, FIO, Name_PersonStatus, Summa, Name_Currency, "%s" as Category, NDate, Commited from PersonWorkView Where Active = "+" UNION ALL select ID_Object, Title, ID_Post, ID_Currency, Name_Post, FIO, Name_PersonStatus, -Summa, Name_Currency, "%s" as Category, NDate, Commited from DeviceObjectView Where Active = "+");)jet"});
    // Deletes a person work only when both conditions hold: its work is no longer in Works, and
    // its post is gone from Posts or was never set.
    v.push_back(
        {"ClearPersonWork",
         R"jet(Create procedure ClearPersonWork as DELETE * FROM PersonWork WHERE IWork not in ( select ID_Work from Works ) and ( IPost not in ( select ID_Post from Posts) or IPost is null );)jet"});
    // Deletes points whose element id is no longer in Explication.
    v.push_back(
        {"ClearExplicPoints",
         R"jet(Create procedure ClearExplicPoints as DELETE * FROM ExplicPoints WHERE IExplicElem not in (select ID_ExplicElem from Explication);)jet"});
    // Deletes parameter values whose element id is no longer in Explication, by the same rule as
    // for points.
    v.push_back(
        {"ClearExplicParams",
         R"jet(Create procedure ClearExplicParams as DELETE * FROM ExplicParams WHERE IExplicElem not in (select ID_ExplicElem from Explication);)jet"});
    // Has nine union arms, each tagging its rows with its view's name in TableName and its own key
    // as ID. SummaDoll, SummaEuro and SummaUE each test a different ID_Currency, so a row's Summa
    // fills at most one of them. The PayView and IncomingView arms have null Unit, Amount and
    // Cost. The DeviceObjectView arm puts Device in Name_Post, and the ExplicView arm puts the
    // element's name and kind in Name_Post and Name_PersonStatus.
    v.push_back(
        {"PivotView",
         R"jet(Create view PivotView as SELECT * FROM (SELECT Title, Name_Post, "" as Name_PersonStatus, "" as FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "WorkView" as TableName, ID_Work as ID  FROM WorkView where Active = "+" UNION ALL SELECT Title, Name_Post, Name_PersonStatus, FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "PersonWorkView" as TableName, ID_PersonWork as ID  FROM PersonWorkView where Active = "+" UNION ALL SELECT Title, Name_Post, "" as Name_PersonStatus, "" as FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "SupplyView" as TableName, ID_Supply as ID  FROM SupplyView where Active = "+" UNION ALL SELECT Title, Name_Post, "" as Name_PersonStatus, "" as FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "RasMatView" as TableName, ID_RasMat as ID  FROM RasMatView where Active = "+" UNION ALL SELECT Title, Name_Post, Name_PersonStatus, FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "PersonView" as TableName, ID_Person as ID  FROM PersonView where Active = "+" UNION ALL SELECT Title, Name_Post, Name_PersonStatus, FIO,  null as Unit, null as Amount, null as Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "PayView" as TableName, ID_Pay as ID  FROM PayView where Active = "+" UNION ALL SELECT Title, Name_Post, Name_PersonStatus, FIO, null as Unit, null as Amount, null as Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "IncomingView" as TableName, ID_Pay as ID  FROM IncomingView where Active = "+" UNION ALL SELECT Title, Device as Name_Post, Name_PersonStatus, FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "DeviceView" as TableName, ID_Device as ID  FROM DeviceObjectView where Active = "+" UNION ALL SELECT Title, Name_ExplicElem, Kind_ExplicElem, "" as FIO, Unit, Amount, Cost, Name_Currency, Ndate, IIF( ID_Currency=2, Summa) as SummaDoll, IIF( ID_Currency=3, Summa) as SummaEuro, IIF( ID_Currency=4, Summa) as SummaUE, Commited, "ExplicView" as TableName, ID_ExplicElem as ID  FROM ExplicView where Active = "+");)jet"});
    // Sums Tabel hours per person status, FIO, person list id, and month and year of NDate. Rows
    // with no IPerson are left out before grouping.
    v.push_back(
        {"TabelPivot",
         R"jet(Create view TabelPivot as SELECT PersonView.Name_PersonStatus, PersonView.FIO, PersonView.ID_PersonList AS ID_PersonList, Month(Tabel.NDate) AS mon, Year(Tabel.NDate) AS year2, Sum(Tabel.Hours) AS extSum FROM Tabel LEFT JOIN PersonView ON Tabel.IPerson=PersonView.ID_Person WHERE Tabel.IPerson is not null GROUP BY PersonView.Name_PersonStatus, PersonView.FIO, PersonView.ID_PersonList, Month(Tabel.NDate), Year(Tabel.NDate);)jet"});
    return v;
}

// The device list: its text is built from pieces around two interface texts.
inline std::string deviceViewText(const std::string& znum, const std::string& anum) {
    // znum and anum are spliced inside a quoted literal of the SQL, so they become label text. For
    // example, znum "Z" yields IIf(IsNull(Device.ZNumber),""," ,Z"+Device.ZNumber). Neither text
    // may contain a double quote, which would end the literal. The first piece is wrapped in
    // std::string so that the + chain joins strings rather than pointers.
    return std::string(
               R"jet(CREATE VIEW DeviceView as SELECT Device.ANumber, Device.ZNumber, DevTypeView.Type, DevTypeView.Mark, DevTypeView.DevType, DevTypeView.DevType + IIf(IsNull(Device.ZNumber),""," ,)jet") +
           znum + R"jet("+Device.ZNumber)+ )jet" + R"jet(IIf(IsNull(Device.ANumber),""," ,)jet" +
           anum + R"jet("+Device.ANumber) AS Device, )jet" +
           "Device.Vendor, PostView.Name_Post, PostView.Amount, "
           "PostView.Unit, PostView.Cost, PostView.Summa, PostView.Name_Currency, "
           "PersonView.Name_PersonStatus, PersonView.FIO, DevTypeView.Name_Maker, "
           "DevTypeView.Srok, Device.SetDate, PostView.Comments, PostView.NDate, "
           "PostView.Active, PostView.Commited, Device.ID_Device, DevTypeView.ID_DevType, "
           "DevTypeView.ID_Maker, PostView.ID_Post, PostView.ID_Currency, PersonView.ID_Person, "
           "PersonView.ID_PersonList, PersonView.ID_PersonStatus FROM ((Device LEFT JOIN "
           "PersonView ON Device.IPerson = PersonView.ID_Person) LEFT JOIN DevTypeView ON "
           "Device.IDevType = DevTypeView.ID_DevType) LEFT JOIN PostView ON Device.IPost = "
           "PostView.ID_Post;";
}

// Repeats pattern once for each day from 1 to 31, replaces every placeholder with the day's
// number, and joins the copies with ", ". For example, "ext@" with "@" gives "ext1, ext2, ...,
// ext31".
inline std::string joinDays(const std::string& pattern, const std::string& placeholder) {
    std::string out;
    for (int d = 1; d <= 31; ++d) {
        if (d > 1)
            out += ", ";
        // Marks where the not-yet-copied text begins, and restarts at 0 for each day's copy.
        size_t from = 0;
        for (size_t p = pattern.find(placeholder); p != std::string::npos;
             p = pattern.find(placeholder, from)) {
            // Copies the text between the previous placeholder and this one, then writes the day
            // number in its place.
            out.append(pattern, from, p - from);
            out += std::to_string(d);
            from = p + placeholder.size();
        }
        // Copies the rest of pattern after its last placeholder, or all of it when there is none.
        out.append(pattern, from, std::string::npos);
    }
    return out;
}

// ext1 to ext31 each sum the hours whose NDate falls on that day of the month, and extSum totals
// the month. Rows are grouped by person and by the month and year of NDate.
inline std::string tabelViewText() {
    return "Create view TabelView as SELECT PersonView.Title, PersonView.ID_Object, "
           "PersonView.Name_PersonStatus, "
           "PersonView.FIO, Tabel.IPerson AS ID_Person, Month(Tabel.NDate) AS mon, "
           "Year(Tabel.NDate) AS year2, " +
           joinDays("Sum(IIf(Day(Tabel.NDate)=@,Tabel.Hours)) AS ext@", "@") +
           ", Sum(Tabel.Hours) AS extSum FROM Tabel LEFT JOIN PersonView ON "
           "Tabel.IPerson=PersonView.ID_Person "
           "GROUP BY PersonView.Title, PersonView.ID_Object, PersonView.Name_PersonStatus, "
           "PersonView.FIO, "
           "Tabel.IPerson, Month(Tabel.NDate), Year(Tabel.NDate);";
}

// com1 to com31 each read one comment of the same person on that day of the row's month and year,
// using a correlated top 1 subquery. It reads FROM TabelView, so TabelView must exist first.
inline std::string tabelView2Text() {
    return "Create view TabelView2 as SELECT TabelView.ID_Person, TabelView.mon, "
           "TabelView.year2, " +
           joinDays(
               "( select top 1 Tabel.Comments from Tabel where Day(Tabel.NDate)=@ and "
               "Month(Tabel.NDate)=TabelView.mon and Year(Tabel.NDate)=TabelView.year2 and "
               "Tabel.IPerson = "
               "tabelView.ID_Person) AS com@",
               "@") +
           " FROM TabelView;";
}

// Joins TabelView and TabelView2 on person, month and year. Each day shows its hours, or, when
// those are null, the first three characters of that day's comment. NDate is day 1 of the row's
// month. Both earlier views must exist first.
inline std::string tabelReportText() {
    return "Create view TabelReport as SELECT TabelView.ID_Object, TabelView.Title, TabelView.FIO, "
           "TabelView.Name_PersonStatus, TabelView.year2, TabelView.mon, " +
           joinDays("IIf(TabelView.ext@ is Null,Left(TabelView2.com@,3),TabelView.ext@) AS ext@",
                    "@") +
           ", TabelView.extSum, DateSerial(year2,mon,1) AS NDate FROM TabelView INNER JOIN "
           "TabelView2 ON "
           "(TabelView.year2=TabelView2.year2) AND (TabelView.ID_Person=TabelView2.ID_Person) AND "
           "(TabelView.mon=TabelView2.mon);";
}

// Deletes posts that no IPost refers to in any of nine tables: Pays, Persons, PersonWork, Works,
// Supply, RasMat, Explication, Device and DeviceObject. Their IPost values are gathered by union
// all and made distinct.
inline std::string clearPostsText() {
    return "Create procedure ClearPosts as DELETE * FROM Posts WHERE ID_Post not in ( select "
           "distinct IPost from ( "
           "select IPost from Pays union all select IPost from Persons union all select IPost from "
           "PersonWork "
           "union all select IPost from Works union all select IPost from [Supply] union all "
           "select IPost from "
           "RasMat union all select IPost from Explication union all select IPost from Device "
           "union all select "
           "IPost from DeviceObject ));";
}

}  // namespace jet::test
